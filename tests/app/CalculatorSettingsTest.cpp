// The calculators' inputs in the registry: kept whole, and damaged or
// missing values leaving what the calculator had.
#include "app/CalculatorSettings.h"
#include "platform/Registry.h"
#include "support/OffscreenApplication.h"
#include "support/ScopedPlatformHooks.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Each test gets a fresh scopedRegistry, built before SetUp and destroyed after the test body, so
// values written in one test are not seen by the next.
class CalculatorSettingsTest : public testing::Test {
protected:
    void SetUp() override { UseOffscreenApplication(); }

    TScopedRegistryFile scopedRegistry;
};

TEST_F(CalculatorSettingsTest, InputsComeBackAsTheyWereSaved)
{
    TFinancialInputs financial;
    financial.FlatArea = 64.25;
    // Only a few fields are changed; PlotFeesAutomatic keeps its default, and reading it back as
    // true shows that untouched fields also survive the save.
    financial.FlatFeesAutomatic = false;
    financial.Connections = 12345.67;
    SaveFinancialInputs(financial);
    // The half zloty in the amount checks that the saved credit amount is not rounded to whole
    // zloty.
    TCreditInputs credit{250000.5, TCreditCurrency::PLN, 360, TInstalments::Decreasing};
    SaveCreditInputs(credit);

    TFinancialInputs financialRead;
    LoadFinancialInputs(financialRead);
    EXPECT_EQ(financialRead.FlatArea, 64.25);
    EXPECT_FALSE(financialRead.FlatFeesAutomatic);
    EXPECT_TRUE(financialRead.PlotFeesAutomatic);
    EXPECT_EQ(financialRead.Connections, 12345.67);
    TCreditInputs creditRead;
    LoadCreditInputs(creditRead);
    EXPECT_EQ(creditRead.Amount, 250000.5);
    EXPECT_EQ(creditRead.Currency, TCreditCurrency::PLN);
    EXPECT_EQ(creditRead.Months, 360);
    EXPECT_EQ(creditRead.Instalments, TInstalments::Decreasing);
}

TEST_F(CalculatorSettingsTest, DamagedOrMissingValuesKeepWhatTheCalculatorHad)
{
    // Nothing stored: the defaults stay.
    TCreditInputs untouched;
    // This runs before anything is written, so the defaults 100000 and 240 come only from the
    // structure itself.
    LoadCreditInputs(untouched);
    EXPECT_EQ(untouched.Amount, 100000);
    EXPECT_EQ(untouched.Months, 240);

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\Vexo\\Brindle\\Korvel\\Kalkulatory\\Kredytowy", true));
    // Each credit value is damaged in a different way: a NaN float, a currency index 7, a text
    // where a number belongs and a negative instalment kind.
    registry.WriteFloat("kwota", std::numeric_limits<double>::quiet_NaN());
    registry.WriteInteger("waluta", 7);
    registry.WriteString("okres", "dwadziescia lat");
    registry.WriteInteger("raty", -3);
    TCreditInputs credit;
    LoadCreditInputs(credit);
    EXPECT_EQ(credit.Amount, 100000);               // not a number
    EXPECT_EQ(credit.Currency, TCreditCurrency::PLN); // held to the last item
    EXPECT_EQ(credit.Months, 240);                  // a text, not a number
    // The index -3 does not change the instalment kind, so it stays Equal.
    EXPECT_EQ(credit.Instalments, TInstalments::Equal);

    ASSERT_TRUE(registry.OpenKey("\\Software\\Vexo\\Brindle\\Korvel\\Kalkulatory\\Finansowy", true));
    registry.WriteInteger("mieszkanie_powierzchnia", 55); // of the wrong type
    registry.WriteFloat("dom_powierzchnia", std::numeric_limits<double>::infinity());
    // This entry is readable, so damaged neighbours in the same key do not stop it from loading.
    registry.WriteFloat("oszczednosci_wartosc", 70000);
    TFinancialInputs financial;
    LoadFinancialInputs(financial);
    EXPECT_EQ(financial.FlatArea, 80);
    EXPECT_EQ(financial.HouseArea, 140);
    EXPECT_EQ(financial.Savings, 70000);
}

} // namespace
