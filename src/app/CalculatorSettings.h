#pragma once
// The calculators' inputs kept in the registry between runs, one key per
// calculator under the current user. Reading leaves every value that is
// missing, of another type or not a finite number as it was; registry
// errors are ignored both ways (the values are simply not loaded or not
// saved).

#include "app/CalculatorFigures.h"

void LoadFinancialInputs(TFinancialInputs& inputs);
void SaveFinancialInputs(const TFinancialInputs& inputs);
void LoadCreditInputs(TCreditInputs& inputs);
void SaveCreditInputs(const TCreditInputs& inputs);
