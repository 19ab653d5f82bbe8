#pragma once
// Arithmetic inside the title's SVG templates ("{{= width / 2 + 4}}"), so
// that one drawing can be laid out from a few numbers: + - * /, parentheses,
// unary minus, decimal numbers, names of variables holding numbers, and the
// functions min, max, abs, round, floor, ceil, sqrt, sin and cos (degrees).

#include <functional>
#include <string>

// A name's value; throws ETitleError when there is none or it is no number.
using TExpressionName = std::function<double(const std::string& name)>;

// ETitleError (with where) for malformed text or a division by zero.
double EvaluateExpression(const std::string& text, const TExpressionName& name, const std::string& where);

// Every name the expression refers to (functions excluded), for checking
// which variables it needs; malformed text gives what was found so far.
void ExpressionNames(const std::string& text, const std::function<void(const std::string&)>& found);

// Shortest decimal text: integers without a point, others with up to four
// decimals and no trailing zeros.
std::string NumberText(double value);
