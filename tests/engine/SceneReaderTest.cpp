// The room's scene file: a tree of named nodes with positions, scales and rotations, and clear
// errors for files that cannot be used.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/io/SceneReader.h"
#include "engine/system/ContentError.h"
#include "engine/system/FileUtils.h"
#include "tests/support/Harness.h"

using namespace jb;
namespace fs = std::filesystem;

namespace {

// Writes small scene files into a temporary folder, loads them by bare name through the search
// paths of FileUtils, and checks either the node tree or the text of the ContentError. The fixture
// adds the folder before each test and restores the paths afterwards, since that list is shared by
// the whole process. The last test does without the fixture: it loads the room scene from the
// content pack inside a running headless game, and is skipped when the pack has none.
class SceneReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be saved before the folder is added, or TearDown would put the temporary path back as
    // well.
    previousPaths_ = FileUtils::shared().searchPaths();
    // Creates both folder levels; the output stream in write() would fail to open a file in a
    // folder that does not exist.
    fs::create_directories(res());
    FileUtils::shared().addSearchPath(res().string());
  }
  void TearDown() override { FileUtils::shared().setSearchPaths(previousPaths_); }

  fs::path res() const { return dir_.path() / "roomproject" / "res"; }
  // Binary mode keeps the bytes as given, with no newline translation, so the byte positions
  // quoted in error messages hold on every platform.
  void write(const std::string& name, const std::string& text) { std::ofstream(res() / name, std::ios::binary) << text; }
  // The ContentError message of loading `name`; fails the test when it loads.
  std::string errorOf(const std::string& name) {
    // Only ContentError is caught. Any other exception leaves the function and fails the test,
    // which is how a wrong error type shows up.
    try {
      SceneReader::load(name);
    } catch (const ContentError& e) {
      return e.what();
    }
    ADD_FAILURE() << name << " loaded without an error";
    // ADD_FAILURE does not end the function, so a value is still needed; the empty text then fails
    // the callers' searches too.
    return {};
  }

  jbtest::TempDir dir_;
  std::vector<std::string> previousPaths_;
};

}  // namespace

TEST_F(SceneReaderTest, ReadsTheTreeWithNamesPositionsScalesAndRotations) {
  write("MainScene.csb", R"({"type": "jarbloom-scene", "version": 1,
    "root": {"name": "Scene", "x": 0, "y": 0, "scaleX": 1, "scaleY": 1, "rotation": 0, "children": [
      {"name": "Node_1", "x": 120.5, "y": 88, "scaleX": 1.5, "scaleY": 0.75, "children": []},
      {"name": "Node_2", "x": -4, "y": 300.25, "scaleX": 2, "scaleY": 3, "rotation": 30},
      {"name": "Group", "x": 10, "y": 20, "children": [{"name": "Leaf", "x": 1, "y": 2}]}
    ]}})");
  NodePtr root = SceneReader::load("MainScene.csb");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getName(), "Scene");
  // Fatal on a mismatch, because the loop below indexes three children.
  ASSERT_EQ(root->getChildrenCount(), 3u);

  struct Expected {
    const char* name;
    Vec2 position;
    float scaleX, scaleY, rotation;
    size_t children;
  };
  const Expected expected[] = {
      {"Node_1", {120.5f, 88}, 1.5f, 0.75f, 0, 0},
      {"Node_2", {-4, 300.25f}, 2, 3, 30, 0},
      {"Group", {10, 20}, 1, 1, 0, 1},  // scales and rotation default to 1 and 0
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name);
    const NodePtr& child = root->getChildren()[i];
    EXPECT_EQ(child->getName(), expected[i].name) << "children keep the file's order";
    // The positions are binary fractions such as 120.5 and 300.25, which a float holds exactly, so
    // comparing for equality is sound.
    EXPECT_EQ(child->getPosition(), expected[i].position);
    EXPECT_FLOAT_EQ(child->getScaleX(), expected[i].scaleX);
    EXPECT_FLOAT_EQ(child->getScaleY(), expected[i].scaleY);
    EXPECT_FLOAT_EQ(child->getRotation(), expected[i].rotation);
    EXPECT_EQ(child->getChildrenCount(), expected[i].children);
  }
  // Leaf sits one level down, inside Group, and its position stays (1, 2) as written, without
  // Group's (10, 20) added.
  NodePtr leaf = root->findDescendantByName("Leaf");
  ASSERT_TRUE(leaf);
  EXPECT_EQ(leaf->getPosition(), Vec2(1, 2));
  EXPECT_EQ(root->getChildByName("Node_2"), root->getChildren()[1]);
}

TEST_F(SceneReaderTest, ReadsAnyExtensionAByteOrderMarkAndABareRootNode) {
  // An ordinary literal, because a raw one would not turn the escapes into the three bytes of the
  // UTF-8 byte order mark. The brace ends the last escape, as it is not a hex digit.
  write("room.json", "\xEF\xBB\xBF{\"type\":\"jarbloom-scene\",\"version\":1,\"root\":{\"children\":[{\"name\":\"Node_1\"}]}}");
  NodePtr withBom = SceneReader::load("room.json");
  ASSERT_EQ(withBom->getChildrenCount(), 1u);
  EXPECT_EQ(withBom->getName(), "") << "the root's name is optional";
  EXPECT_EQ(withBom->getChildren()[0]->getPosition(), Vec2(0, 0));

  // There is no "root", "type" or "version" here: the outer object itself is read as the root
  // node.
  write("bare.csb", R"({"name": "Scene", "children": [{"name": "Node_1", "x": 5, "y": 6}]})");
  NodePtr bare = SceneReader::load("bare.csb");
  EXPECT_EQ(bare->getName(), "Scene");
  ASSERT_EQ(bare->getChildrenCount(), 1u);
  EXPECT_EQ(bare->getChildren()[0]->getPosition(), Vec2(5, 6));
}

TEST_F(SceneReaderTest, BadFilesThrowContentErrorNamingTheFileAndTheProblem) {
  struct Case {
    const char* file;
    const char* text;  // null: no such file
    const char* says;
  };
  // Each row pairs a file with a part of the message it must cause. Cut.csb has 40 characters, so
  // the parser reports byte 41, just past the end. Indices in node paths count from zero: in
  // Unnamed.csb the second child is the faulty one, hence root.children[1].
  const Case cases[] = {
      {"Absent.csb", nullptr, "not found"},
      {"Cut.csb", R"({"root": {"name": "Scene", "children": [)", "JSON error at line 1, column 41 (byte 41): syntax error while parsing value - unexpected end of input"},
      {"Garbage.csb", "\x08\x00\x01 binary", "JSON error at line 1, column 1 (byte 1): syntax error while parsing value - invalid literal"},
      {"NoRoot.csb", R"({"type": "jarbloom-scene", "version": 1})", "missing \"root\""},
      {"Array.csb", R"([1, 2])", "should be an object but is array"},
      {"Unnamed.csb", R"({"root": {"children": [{"name": "A"}, {"x": 1}]}})", "root.children[1]: a child without a \"name\""},
      {"TextX.csb", R"({"root": {"children": [{"name": "Node_1", "x": "12"}]}})", "\"x\" should be a number but is string"},
      {"NullScale.csb", R"({"root": {"name": "S", "scaleX": null}})", "\"scaleX\" should be a number but is null"},
      {"NumberName.csb", R"({"root": {"children": [{"name": 3}]}})", "\"name\" should be a string but is number"},
      {"Children.csb", R"({"root": {"name": "S", "children": {"name": "A"}}})", "\"children\" should be an array"},
      {"ChildKind.csb", R"({"root": {"children": [7]}})", "root.children[0]: a node should be an object"},
      {"RootKind.csb", R"({"root": "Scene"})", "a node should be an object but is string"},
      {"Newer.csb", R"({"type": "jarbloom-scene", "version": 2, "root": {}})", "newer"},
      {"OtherType.csb", R"({"type": "some-other-tool", "version": 1, "root": {}})", "\"type\""},
      // Found by fuzzing: valid JSON whose number no double holds used to end the game.
      {"HugeNumber.csb", R"({"root": {"name": "S", "x": 1e533}})", "number overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Garbage.csb has a zero byte in second place, where strlen would stop, so its length is given
    // explicitly. Absent.csb is never written, which makes it the missing file.
    if (c.text) write(c.file, std::string(c.text, c.file == std::string("Garbage.csb") ? 9 : std::strlen(c.text)));
    const std::string message = errorOf(c.file);
    // Searching backwards from position 0 can match only at position 0, so this is a test for a
    // prefix.
    EXPECT_EQ(message.rfind(c.file, 0), 0u) << "the message starts with the file name: " << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

TEST_F(SceneReaderTest, ErrorsNameTheNodeThatHoldsTheBadValue) {
  // The bad value is two levels down: Node_2 is children[1] of the root and Inner is children[0]
  // of Node_2. The message must give the whole path as well as the name.
  write("Deep.csb", R"({"root": {"name": "Scene", "children": [{"name": "Node_1"},
    {"name": "Node_2", "children": [{"name": "Inner", "rotation": true}]}]}})");
  const std::string message = errorOf("Deep.csb");
  EXPECT_NE(message.find("root.children[1].children[0] (\"Inner\")"), std::string::npos) << message;
  EXPECT_NE(message.find("\"rotation\" should be a number but is boolean"), std::string::npos) << message;
}

TEST(SceneReaderContent, TheShippedRoomSceneLoadsIntoTheRoomWithItsZones) {
  jbtest::SceneApp app([] { return Scene::create(); });
  jbtest::Headless game(app);
  ASSERT_TRUE(game.started());
  game.frames(1);
  if (!FileUtils::shared().isFileExist("roomproject/res/MainScene.csb"))
    GTEST_SKIP() << "the content pack has no room scene yet";
  FileUtils::shared().addSearchPath("roomproject/res");
  NodePtr root = SceneReader::load("MainScene.csb");
  // Hidden, yet still part of the scene tree, so the lookups by name below are expected to find
  // its nodes.
  root->setVisible(false);
  game.scene()->addChild(root);
  game.frames(1);
  // At least three children also keep the number built below at 1 or more; with fewer than two,
  // the unsigned subtraction would wrap around.
  ASSERT_GE(root->getChildrenCount(), 3u);
  // The zones are the children "Node_1", "Node_2", ...
  EXPECT_TRUE(game.byName("Node_1"));
  // With 10 children this looks for "Node_8", so the numbering must reach at least two below the
  // number of children.
  EXPECT_TRUE(game.byName("Node_" + std::to_string(root->getChildrenCount() - 2)));
  for (const NodePtr& child : root->getChildren()) {
    EXPECT_FALSE(child->getName().empty());
    EXPECT_GT(child->getScaleX(), 0) << child->getName();
  }
}
