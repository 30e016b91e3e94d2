#pragma once
// What a girl type's can costs, read from the room's shared tables (RoomLayer::needgene,
// needgenecount, needmoney, copied from the save at every room build) against what the player
// holds now (genes from the save, money from RoomLayer::amountMoney).
namespace jarbloom {

// Requirement rows the workshop examines for each type (the tables fill the first four).
inline constexpr int kRecipeRows = 10;

// Every gene the type needs is held often enough. Rows naming the same gene add up: a type
// asking twice for one gene must not pass on a stock that covers only one of the rows, or the
// payment would leave a negative count. A type that needs no gene is covered.
bool genesCover(int type);
// The money held reaches the type's price.
bool moneyCovers(int type);
// The genes are covered, the money reaches the price and the stock of the type has room for one
// more can: a can that could not be stored is not made, so nothing is paid for it.
bool canPay(int type);
// The first type 1..29 whose genes are covered (money not considered), 0 when none is.
int firstCoveredType();
// The highest type 1..29 with some non-zero gene row, 0 when none has any.
int lastDefinedType();

}  // namespace jarbloom
