#pragma once
// The arithmetic of the two money calculators, apart from their pages.
//
// The financial calculator adds up what a family has (a flat sold, savings)
// and what a house costs (plot, building, fees, a reserve), in whole zloty.
// The credit calculator works out the first and the last instalment of a
// housing loan, in grosze. "Rounded" is to the nearest whole number with
// ties to even; "rounded to grosze" is the same at two decimals.

#include <cstdint>
#include <string>

// Whole zloty; amounts in grosze are int64_t too, 100 to the zloty.
using TZloty = int64_t;
using TGrosze = int64_t;

// To the nearest whole number, ties to even. A value that is not a number
// counts as 0; one beyond what the figures can hold is held at the limit.
TZloty RoundedWhole(double value);
// To the nearest grosz, ties to even, as a count of grosze.
TGrosze RoundedGrosze(double value);
// "229.17": two decimals, a "." and no grouping.
std::string GroszeText(TGrosze amount);

struct TFinancialInputs {
    double FlatArea = 80;
    double FlatPricePerM2 = 3000;
    double FlatFees = 0;
    bool FlatFeesAutomatic = true;
    double Savings = 40000;
    double PlotArea = 500;
    double PlotPricePerM2 = 70;
    double PlotFees = 0;
    bool PlotFeesAutomatic = true;
    double HouseArea = 140;
    double HouseCostPerM2 = 1700;
    double HouseFees = 10000;
    double Connections = 20000;
};

struct TFinancialFigures {
    TZloty FlatValue = 0;     // V
    TZloty FlatFees = 0;      // F
    TZloty FlatNet = 0;       // V - F
    TZloty OwnMeans = 0;      // M
    TZloty PlotValue = 0;     // P
    TZloty PlotFees = 0;      // G
    TZloty PlotTotal = 0;     // P + G
    TZloty HouseCost = 0;     // H
    TZloty Total = 0;         // T
    TZloty Reserve = 0;       // R
    TZloty GrandTotal = 0;    // T + R
    // The amount after the closing text: what is missing, or what is left.
    TZloty Balance = 0;
    bool Short = true;        // "Tyle Ci brakuje:" rather than "O tyle masz więcej:"
    TZloty Missing = 0;       // handed to the credit calculator
};

TFinancialFigures CalculateFinances(const TFinancialInputs& inputs);

enum class TCreditCurrency { CHF = 0, PLN = 1 };
enum class TInstalments { Equal = 0, Decreasing = 1 };

struct TCreditInputs {
    double Amount = 100000;
    TCreditCurrency Currency = TCreditCurrency::CHF;
    int Months = 240;
    TInstalments Instalments = TInstalments::Equal;
};

struct TInstalment {
    TGrosze Capital = 0;
    TGrosze Interest = 0;
    TGrosze Total = 0;
};

struct TCreditFigures {
    double AnnualRatePercent = 0; // 2.75 or 6.05
    TInstalment First;
    TInstalment Last;
};

// The fixed annual rate of a currency, as a fraction.
double AnnualRate(TCreditCurrency currency);
TCreditFigures CalculateCredit(const TCreditInputs& inputs);
