"""The words drawn into pictures, in English: the English copy of a picture draws these in place
of the Chinese ones. Every Chinese text a picture draws must be here (the generator stops
otherwise), so no English screen shows a Chinese word by oversight.
"""

import csv
import os

ENGLISH = {
    # titles and buttons
    "选择地区": "Areas",
    "制作罐头": "Make a Can",
    "商店": "Shop",
    "制作": "Make",
    "详情": "Info",
    "返回": "Back",
    "放到房间里": "Put in Room",
    "放进仓库": "Keep in Stock",
    "购买道具": "Buy Items",
    "卖出罐头": "Sell Cans",
    "购买": "Buy",
    "卖出": "Sell",
    "跳过▶": "Skip »",
    "出发": "Go",
    "在这里": "Here",
    "未开放": "Locked",
    "有可以制作的新罐头！▼": "New cans to make!",
    "地区": "Areas",
    "基因": "Genes",
    "回房间": "Home",
    "是": "Yes",
    "否": "No",
    "确定": "OK",
    "下一步": "Next",
    "美女诞生！": "A Beauty!",
    "分享给朋友": "Share",
    "美貌期限": "Beauty left",
    "扩建": "Expand",
    "扩建房间": "Expand Room",
    "关闭": "Close",
    "点击罐头！": "Tap a can!",
    "广告": "AD",
    "打开": "Open",
    "放这里": "Here!",
    "卖": "$",
    "罐头": "Cans",
    "出门": "Town",
    "返回房间": "Back to Room",
    "看动画立刻升级": "Watch a video to grow now",
    "继续培育": "Keep raising",
    # money and counts
    "円": "¥",
    "个": "×",
    # the game's name and its pictures
    "星瓶": "StarCan",
    "♡ 星瓶 ♡": "~ StarCan ~",
    "街上满是美女！": "Beauties everywhere!",
    "防腐剂": "Preserve",
    "卖掉赚钱！": "Sell for money!",
    "咔嚓！": "Snap!",
    "罐头→钱": "Cans = ¥",
    "香水": "Perfume",
    "哐当！": "Clunk!",
    "咔！": "Click!",
    # the room's furniture
    "睡眠舱": "Sleep Pods",
    "更衣室": "Dressing",
    "充电": "Charge",
    "乌龟的家": "Turtle's Home",
    "舞台": "Stage",
    "变美机": "Beautifier",
}


def _table_names(table):
    """Chinese name -> English name, row by row, from a data table and its English sibling."""
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "content", "CSV")
    def column(name):
        with open(os.path.join(folder, name), encoding="utf-8", newline="") as f:
            return [row[0] for row in list(csv.reader(f))[1:] if row]
    return dict(zip(column(table + ".csv"), column(table + "_en.csv")))


# The towns and the genes are named as their tables name them, so a picture says what the screen's
# labels say.
ENGLISH.update(_table_names("townsname"))
ENGLISH.update(_table_names("dnaname"))
