#include "app/CalculatorFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Far beyond any figure the calculators' inputs can give, and well inside
// what an int64_t and a double's whole numbers hold.
constexpr double kLargestFigure = 1.0e15;

// Fees worked out for the user: of the flat's sale, of the plot's purchase.
constexpr double kFlatFeesShare = 0.03;
constexpr double kPlotFeesShare = 0.065;
constexpr double kReserveShare = 0.1;

// An input the calculator cannot read counts as 0.
double Readable(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

TZloty RoundedWhole(double value)
{
    if (std::isnan(value))
        return 0;
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return static_cast<TZloty>(std::nearbyint(std::clamp(value, -kLargestFigure, kLargestFigure)));
}

TGrosze RoundedGrosze(double value)
{
    return RoundedWhole(value * 100.0);
}

std::string GroszeText(TGrosze amount)
{
    const TGrosze whole = amount / 100;
    const TGrosze cents = amount % 100;
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", amount < 0 ? "-" : "", static_cast<long long>(std::llabs(whole)),
                  static_cast<long long>(std::llabs(cents)));
    return text;
}

TFinancialFigures CalculateFinances(const TFinancialInputs& in)
{
    TFinancialFigures out;
    out.FlatValue = RoundedWhole(Readable(in.FlatArea) * Readable(in.FlatPricePerM2));
    out.FlatFees = in.FlatFeesAutomatic ? RoundedWhole(static_cast<double>(out.FlatValue) * kFlatFeesShare)
                                        : RoundedWhole(Readable(in.FlatFees));
    out.FlatNet = out.FlatValue - out.FlatFees;
    out.OwnMeans = RoundedWhole(Readable(in.Savings)) + out.FlatNet;

    out.PlotValue = RoundedWhole(Readable(in.PlotArea) * Readable(in.PlotPricePerM2));
    out.PlotFees = in.PlotFeesAutomatic ? RoundedWhole(static_cast<double>(out.PlotValue) * kPlotFeesShare)
                                        : RoundedWhole(Readable(in.PlotFees));
    out.PlotTotal = out.PlotValue + out.PlotFees;

    out.HouseCost = RoundedWhole(Readable(in.HouseArea) * Readable(in.HouseCostPerM2));
    out.Total = out.PlotTotal + out.HouseCost + RoundedWhole(Readable(in.HouseFees)) +
                RoundedWhole(Readable(in.Connections));
    out.Reserve = RoundedWhole(static_cast<double>(out.Total) * kReserveShare);
    out.GrandTotal = out.Total + out.Reserve;

    const TZloty difference = out.GrandTotal - out.OwnMeans;
    out.Short = difference >= 0;
    out.Balance = out.Short ? difference : -difference;
    out.Missing = out.Short ? difference : 0;
    return out;
}

double AnnualRate(TCreditCurrency currency)
{
    return currency == TCreditCurrency::PLN ? 0.0605 : 0.0275;
}

namespace {

TInstalment Instalment(TGrosze capital, TGrosze interest)
{
    return {capital, interest, capital + interest};
}

// Equal instalments: A = K i / (1 - (1 + i)^-n). The capital part of
// instalment k is (A - K i)(1 + i)^(k - 1), the interest the rest of A.
TCreditFigures EqualInstalments(double amount, int months, double i)
{
    const TGrosze a = RoundedGrosze(amount * i / (1.0 - std::pow(1.0 + i, -months)));
    const double rounded = static_cast<double>(a) / 100.0;
    const TGrosze firstInterest = std::min(RoundedGrosze(amount * i), a);
    // The instalment was rounded before the last capital part is worked out
    // from it; on tiny loans that can push the capital past the whole
    // instalment. The interest stays within 0 and the instalment.
    const double lastCapital = std::pow(1.0 + i, months - 1) * (rounded - amount * i);
    const TGrosze lastInterest = std::clamp(RoundedGrosze(rounded - lastCapital), TGrosze{0}, a);
    TCreditFigures figures;
    figures.First = Instalment(a - firstInterest, firstInterest);
    figures.Last = Instalment(a - lastInterest, lastInterest);
    return figures;
}

// Decreasing instalments: the same capital part K / n each month, the
// interest on what is still owed.
TCreditFigures DecreasingInstalments(double amount, int months, double i)
{
    const TGrosze capital = RoundedGrosze(amount / months);
    TCreditFigures figures;
    figures.First = Instalment(capital, RoundedGrosze(amount * i));
    figures.Last = Instalment(capital, RoundedGrosze(amount / months * i));
    return figures;
}

} // namespace

TCreditFigures CalculateCredit(const TCreditInputs& in)
{
    const double rate = AnnualRate(in.Currency);
    const double amount = Readable(in.Amount);
    const int months = std::max(in.Months, 1);
    TCreditFigures figures = in.Instalments == TInstalments::Decreasing
                                 ? DecreasingInstalments(amount, months, rate / 12.0)
                                 : EqualInstalments(amount, months, rate / 12.0);
    figures.AnnualRatePercent = rate * 100.0;
    return figures;
}
