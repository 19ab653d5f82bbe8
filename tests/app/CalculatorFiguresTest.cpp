// The calculators' figures against the formulas worked out by hand: whole
// zloty and grosze, ties to even, both currencies, both kinds of instalment.
#include "app/CalculatorFigures.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TFinancialCase {
    const char* name;
    TFinancialInputs in;
    // V, F, V-F, M, P, G, P+G, H, T, R, T+R, balance, missing
    TZloty figures[13];
    bool isShort;
};

TFinancialInputs Manual(TFinancialInputs in, double flatFees, double plotFees)
{
    in.FlatFeesAutomatic = false;
    in.FlatFees = flatFees;
    in.PlotFeesAutomatic = false;
    in.PlotFees = plotFees;
    return in;
}

TFinancialInputs Rich()
{
    TFinancialInputs in;
    in.FlatArea = 200;
    in.FlatPricePerM2 = 9000;
    in.Savings = 500000;
    in.HouseArea = 100;
    in.HouseCostPerM2 = 1500;
    return in;
}

// Every input at its largest: the plot alone is worth ten thousand million.
TFinancialInputs Largest()
{
    return {1000, 100000, 0, true, 10000000, 100000, 100000, 0, true, 1000, 100000, 100000, 100000};
}

TFinancialInputs Fractions()
{
    TFinancialInputs in;
    in.FlatArea = 80.25;
    in.FlatPricePerM2 = 3000.5;
    in.Savings = 40000.5;
    return in;
}

TFinancialInputs Unreadable()
{
    TFinancialInputs in;
    in.FlatArea = std::numeric_limits<double>::quiet_NaN();
    in.Savings = std::numeric_limits<double>::infinity();
    return in;
}

const TFinancialCase kFinancialCases[] = {
    // The reserve 30527.5 goes to the even 30528.
    {"defaults",
     {},
     {240000, 7200, 232800, 272800, 35000, 2275, 37275, 238000, 305275, 30528, 335803, 63003, 63003},
     true},
    // Typed fees 5000.5 and 1234.5 go to the even 5000 and 1234.
    {"manual fees",
     Manual({}, 5000.5, 1234.5),
     {240000, 5000, 235000, 275000, 35000, 1234, 36234, 238000, 304234, 30423, 334657, 59657, 59657},
     true},
    {"more than enough",
     Rich(),
     {1800000, 54000, 1746000, 2246000, 35000, 2275, 37275, 150000, 217275, 21728, 239003, 2006997, 0},
     false},
    {"largest inputs",
     Largest(),
     {100000000, 3000000, 97000000, 107000000, 10000000000, 650000000, 10650000000, 100000000, 10750200000,
      1075020000, 11825220000, 11718220000, 11718220000},
     true},
    {"fractions", Fractions(),
     {240790, 7224, 233566, 273566, 35000, 2275, 37275, 238000, 305275, 30528, 335803, 62237, 62237},
     true},
    // Nothing is owned and nothing costs: the balance 0 counts as missing.
    {"all zero",
     {0, 0, 0, true, 0, 0, 0, 0, true, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     true},
    // What cannot be read counts as 0: no flat, no savings.
    {"unreadable",
     Unreadable(),
     {0, 0, 0, 0, 35000, 2275, 37275, 238000, 305275, 30528, 335803, 335803, 335803},
     true},
};

TEST(CalculatorFiguresTest, FinancialFiguresFollowTheFormulasInWholeZloty)
{
    for (const TFinancialCase& c : kFinancialCases) {
        SCOPED_TRACE(c.name);
        const TFinancialFigures f = CalculateFinances(c.in);
        const TZloty got[13] = {f.FlatValue, f.FlatFees, f.FlatNet,    f.OwnMeans, f.PlotValue,
                                f.PlotFees,  f.PlotTotal, f.HouseCost, f.Total,    f.Reserve,
                                f.GrandTotal, f.Balance,  f.Missing};
        for (int k = 0; k < 13; ++k)
            EXPECT_EQ(got[k], c.figures[k]) << "figure " << k;
        EXPECT_EQ(f.Short, c.isShort);
    }
}

struct TCreditCase {
    TCreditInputs in;
    // first capital, interest, total; last capital, interest, total (grosze)
    TGrosze figures[6];
};

constexpr auto CHF = TCreditCurrency::CHF;
constexpr auto PLN = TCreditCurrency::PLN;
constexpr auto Equal = TInstalments::Equal;
constexpr auto Decreasing = TInstalments::Decreasing;

const TCreditCase kCreditCases[] = {
    {{100000, CHF, 240, Equal}, {31300, 22917, 54217, 54093, 124, 54217}},
    {{100000, PLN, 240, Equal}, {21515, 50417, 71932, 71571, 361, 71932}},
    {{100000, CHF, 240, Decreasing}, {41667, 22917, 64584, 41667, 95, 41762}},
    {{100000, PLN, 240, Decreasing}, {41667, 50417, 92084, 41667, 210, 41877}},
    {{250000, PLN, 360, Equal}, {24650, 126042, 150692, 149935, 757, 150692}},
    {{10000000, CHF, 540, Equal}, {938396, 2291667, 3230063, 3222677, 7386, 3230063}},
    // One month: the whole loan and one month's interest, either way.
    {{1000, PLN, 1, Equal}, {100000, 504, 100504, 100000, 504, 100504}},
    {{1000, PLN, 1, Decreasing}, {100000, 504, 100504, 100000, 504, 100504}},
    // No period at all is one month.
    {{1000, PLN, 0, Equal}, {100000, 504, 100504, 100000, 504, 100504}},
    {{1000, PLN, -5, Decreasing}, {100000, 504, 100504, 100000, 504, 100504}},
    {{0, CHF, 240, Equal}, {0, 0, 0, 0, 0, 0}},
    // The instalment of 1 zloty over 540 months rounds to nothing; its last
    // part is not a negative capital with a grosz of interest.
    {{1, CHF, 540, Equal}, {0, 0, 0, 0, 0, 0}},
};

TEST(CalculatorFiguresTest, CreditInstalmentsFollowTheFormulasInGrosze)
{
    for (const TCreditCase& c : kCreditCases) {
        SCOPED_TRACE(testing::Message() << c.in.Amount << " " << static_cast<int>(c.in.Currency) << " " << c.in.Months
                                        << " " << static_cast<int>(c.in.Instalments));
        const TCreditFigures f = CalculateCredit(c.in);
        const TGrosze got[6] = {f.First.Capital, f.First.Interest, f.First.Total,
                                f.Last.Capital,  f.Last.Interest,  f.Last.Total};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(got[k], c.figures[k]) << "figure " << k;
    }
    EXPECT_DOUBLE_EQ(CalculateCredit({100000, CHF, 240, Equal}).AnnualRatePercent, 2.75);
    EXPECT_DOUBLE_EQ(CalculateCredit({100000, PLN, 240, Equal}).AnnualRatePercent, 6.05);
}

TEST(CalculatorFiguresTest, RoundingGoesToTheEvenNeighbourAndHoldsAtItsLimits)
{
    EXPECT_EQ(RoundedWhole(30527.5), 30528);
    EXPECT_EQ(RoundedWhole(30528.5), 30528);
    EXPECT_EQ(RoundedWhole(-2.5), -2);
    EXPECT_EQ(RoundedWhole(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(RoundedWhole(1e300), 1000000000000000);
    EXPECT_EQ(RoundedGrosze(229.16666), 22917);
    EXPECT_EQ(RoundedGrosze(0.125), 12); // 12.5 grosze, to the even 12
    EXPECT_EQ(GroszeText(22917), "229.17");
    EXPECT_EQ(GroszeText(5), "0.05");
    EXPECT_EQ(GroszeText(0), "0.00");
    EXPECT_EQ(GroszeText(-150), "-1.50");
}

} // namespace
