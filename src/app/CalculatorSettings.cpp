/*
 * Keeps the two calculators' inputs in the registry between runs, one key for each calculator. The
 * financial calculator loads and saves by walking the same tables of stored names and member
 * pointers, so each value is read back under the name it was written with. The credit calculator
 * names its four values directly. Every registry step is guarded: a failed open or a thrown error
 * ends the load or save silently. Values already read or written by then stay as they are.
 */
#include "app/CalculatorSettings.h"

#include "platform/Registry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const char* const kFinancialKey = "\\Software\\Vexo\\Brindle\\Korvel\\Kalkulatory\\Finansowy";
const char* const kCreditKey = "\\Software\\Vexo\\Brindle\\Korvel\\Kalkulatory\\Kredytowy";

// The stored names of the financial calculator's numbers.
std::pair<const char*, double TFinancialInputs::*> const kFinancialNumbers[] = {
    {"mieszkanie_powierzchnia", &TFinancialInputs::FlatArea},
    {"mieszkanie_cena_m2", &TFinancialInputs::FlatPricePerM2},
    {"mieszkanie_oplaty", &TFinancialInputs::FlatFees},
    {"oszczednosci_wartosc", &TFinancialInputs::Savings},
    {"dzialka_powierzchnia", &TFinancialInputs::PlotArea},
    {"dzialka_cena_m2", &TFinancialInputs::PlotPricePerM2},
    {"dzialka_oplaty", &TFinancialInputs::PlotFees},
    {"dom_powierzchnia", &TFinancialInputs::HouseArea},
    {"dom_cena_m2", &TFinancialInputs::HouseCostPerM2},
    {"dom_oplaty", &TFinancialInputs::HouseFees},
    {"dom_przylacza", &TFinancialInputs::Connections},
};

// The two switches are stored as booleans, alongside the numbers under the same key.
std::pair<const char*, bool TFinancialInputs::*> const kFinancialSwitches[] = {
    {"mieszkanie_oplaty_auto", &TFinancialInputs::FlatFeesAutomatic},
    {"dzialka_oplaty_auto", &TFinancialInputs::PlotFeesAutomatic},
};

// Runs read on the key's values when the key exists; a value that cannot be
// read keeps what the caller had.
template<class F>
void ReadKey(const char* key, F&& read)
{
    // Any Exception ends the load quietly, whether it comes from the registry object, the open or
    // a reader. Inputs read before it keep their new values.
    try {
        TRegistry registry;
        if (registry.OpenKeyReadOnly(key))
            read(registry);
    } catch (const Exception&) {
    }
}

template<class F>
void WriteKey(const char* key, F&& write)
{
    // OpenKey with true creates the key when it is missing, so the first save succeeds.
    try {
        TRegistry registry;
        if (registry.OpenKey(key, true))
            write(registry);
    } catch (const Exception&) {
    }
}

// Reads only a value that exists. A read that throws ERegistryException, as one stored with
// another type does, leaves value untouched.
template<class V, class R>
void ReadValue(TRegistry& registry, const char* name, V& value, R read)
{
    if (!registry.ValueExists(name))
        return;
    try {
        value = read(registry, name);
    } catch (const ERegistryException&) {
    }
}

void ReadNumber(TRegistry& registry, const char* name, double& value)
{
    // Reads into a copy so that a stored NaN or infinity never reaches the input. In that case
    // FlatArea, for example, keeps the caller's value, such as its default 80.
    double stored = value;
    ReadValue(registry, name, stored, [](TRegistry& r, const char* n) { return r.ReadFloat(n); });
    if (std::isfinite(stored))
        value = stored;
}

// An item index of a list of two.
template<class E>
void ReadChoice(TRegistry& registry, const char* name, E& value)
{
    // Starts from the current value, so a missing entry changes nothing. The clamp turns a stored
    // 5 into 1 and a stored -2 into 0, so the enum always holds item 0 or 1.
    int stored = static_cast<int>(value);
    ReadValue(registry, name, stored, [](TRegistry& r, const char* n) { return r.ReadInteger(n); });
    value = static_cast<E>(std::clamp(stored, 0, 1));
}

} // namespace

void LoadFinancialInputs(TFinancialInputs& inputs)
{
    ReadKey(kFinancialKey, [&](TRegistry& registry) {
        for (const auto& [name, field] : kFinancialNumbers)
            ReadNumber(registry, name, inputs.*field);
        for (const auto& [name, field] : kFinancialSwitches)
            ReadValue(registry, name, inputs.*field, [](TRegistry& r, const char* n) { return r.ReadBool(n); });
    });
}

void SaveFinancialInputs(const TFinancialInputs& inputs)
{
    WriteKey(kFinancialKey, [&](TRegistry& registry) {
        for (const auto& [name, field] : kFinancialNumbers)
            registry.WriteFloat(name, inputs.*field);
        for (const auto& [name, field] : kFinancialSwitches)
            registry.WriteBool(name, inputs.*field);
    });
}

void LoadCreditInputs(TCreditInputs& inputs)
{
    ReadKey(kCreditKey, [&](TRegistry& registry) {
        ReadNumber(registry, "kwota", inputs.Amount);
        ReadChoice(registry, "waluta", inputs.Currency);
        // The month count is taken as stored. CalculateCredit later treats any count below 1 as 1.
        ReadValue(registry, "okres", inputs.Months, [](TRegistry& r, const char* n) { return r.ReadInteger(n); });
        ReadChoice(registry, "raty", inputs.Instalments);
    });
}

void SaveCreditInputs(const TCreditInputs& inputs)
{
    WriteKey(kCreditKey, [&](TRegistry& registry) {
        registry.WriteFloat("kwota", inputs.Amount);
        // The enums are written as their integers 0 or 1, which is what ReadChoice reads back.
        registry.WriteInteger("waluta", static_cast<int32_t>(inputs.Currency));
        registry.WriteInteger("okres", inputs.Months);
        registry.WriteInteger("raty", static_cast<int32_t>(inputs.Instalments));
    });
}
