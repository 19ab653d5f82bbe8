/*
 * Evaluates the arithmetic found in template placeholders with a recursive descent parser. Sum
 * handles + and -, Product handles * and /, Unary handles minus, and Primary handles parentheses,
 * numbers, variables and function calls. A caller-supplied callback gives the value of each
 * variable. ExpressionNames reuses the same parser with a callback that only records the names,
 * and NumberText turns results back into short text.
 */
#include "ToolTitleExpressions.h"

#include "ToolTitleErrors.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>

namespace {

bool IsNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

using TFunction = double (*)(const std::vector<double>&);

// Each name maps to its argument count and a function pointer; the lambdas capture nothing, so
// they convert to plain pointers. Built once on first use.
const std::map<std::string, std::pair<size_t, TFunction>>& Functions()
{
    static const std::map<std::string, std::pair<size_t, TFunction>> functions = {
        {"min", {2, [](const std::vector<double>& a) { return std::min(a[0], a[1]); }}},
        {"max", {2, [](const std::vector<double>& a) { return std::max(a[0], a[1]); }}},
        {"abs", {1, [](const std::vector<double>& a) { return std::fabs(a[0]); }}},
        {"round", {1, [](const std::vector<double>& a) { return std::round(a[0]); }}},
        {"floor", {1, [](const std::vector<double>& a) { return std::floor(a[0]); }}},
        {"ceil", {1, [](const std::vector<double>& a) { return std::ceil(a[0]); }}},
        {"sqrt", {1, [](const std::vector<double>& a) { return std::sqrt(a[0]); }}},
        {"sin", {1, [](const std::vector<double>& a) { return std::sin(a[0] * std::numbers::pi / 180); }}},
        {"cos", {1, [](const std::vector<double>& a) { return std::cos(a[0] * std::numbers::pi / 180); }}},
    };
    return functions;
}

// Recursive descent over the text; the value of every name comes from the
// caller, so the same parser also serves to list the names.
class TExpressionParser {
public:
    TExpressionParser(const std::string& text, const TExpressionName& name, const std::string& where)
        : text_(text), name_(name), where_(where)
    {
    }

    double Whole()
    {
        // Whole fails on anything left over after one full sum, such as the ")" in "2)".
        const double value = Sum();
        SkipSpaces();
        if (at_ != text_.size())
            Fail("unexpected \"" + text_.substr(at_) + "\"");
        return value;
    }

private:
    double Sum()
    {
        double value = Product();
        // A '-' is only peeked so the branch below takes it. After a '+', the Take('-') below also
        // eats a unary minus and subtracts, which gives the same value: "3 + -2" becomes 3 - 2 =
        // 1. The loop keeps the operators left-associative: 10 - 2 - 3 = 5.
        while (Take('+') || Peek('-')) {
            if (Take('-'))
                value -= Product();
            else
                value += Product();
        }
        return value;
    }

    double Product()
    {
        double value = Unary();
        for (;;) {
            if (Take('*')) {
                value *= Unary();
            } else if (Take('/')) {
                const double divisor = Unary();
                if (divisor == 0)
                    Fail("division by zero");
                value /= divisor;
            } else {
                return value;
            }
        }
    }

    // Minus binds tighter than * and /: "-2*3" reads as (-2)*3.
    double Unary() { return Take('-') ? -Unary() : Primary(); }

    double Primary()
    {
        SkipSpaces();
        if (Take('(')) {
            const double value = Sum();
            Expect(')');
            return value;
        }
        // A letter or underscore starts a name; anything else must be a number.
        if (at_ < text_.size() && IsNameStart(text_[at_]))
            return NameOrCall();
        const char* start = text_.c_str() + at_;
        char* end = nullptr;
        const double value = std::strtod(start, &end);
        // strtod also accepts a sign, but a number must start with a digit or '.', so "+5" is
        // refused. Text that strtod reads from a leading digit, such as "1e3", is accepted. At the
        // end of the text, as in "3 +", the message says the expression ends too early.
        if (end == start || (!std::isdigit(static_cast<unsigned char>(*start)) && *start != '.'))
            Fail(at_ < text_.size() ? "unexpected \"" + text_.substr(at_) + "\"" : "the expression ends too early");
        at_ += static_cast<size_t>(end - start);
        return value;
    }

    double NameOrCall()
    {
        const size_t start = at_;
        while (at_ < text_.size() && IsNameChar(text_[at_]))
            ++at_;
        const std::string word = text_.substr(start, at_ - start);
        // A name followed by "(", even after spaces, is a call; otherwise the caller supplies its
        // value.
        if (!Take('('))
            return name_(word);
        const auto function = Functions().find(word);
        if (function == Functions().end())
            Fail("no function \"" + word + "\"");
        // All arguments are parsed before the count is checked, so "min(1)" reports that min takes
        // 2 values, and "abs()" fails on the ")".
        std::vector<double> arguments{Sum()};
        while (Take(','))
            arguments.push_back(Sum());
        Expect(')');
        if (arguments.size() != function->second.first)
            Fail("\"" + word + "\" takes " + std::to_string(function->second.first) + " values");
        return function->second.second(arguments);
    }

    void SkipSpaces()
    {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    bool Peek(char c)
    {
        SkipSpaces();
        return at_ < text_.size() && text_[at_] == c;
    }

    bool Take(char c)
    {
        if (!Peek(c))
            return false;
        ++at_;
        return true;
    }

    void Expect(char c)
    {
        if (!Take(c))
            Fail(std::string("\"") + c + "\" expected");
    }

    [[noreturn]] void Fail(const std::string& why) const
    {
        throw ETitleError(where_ + ": in \"{{= " + text_ + "}}\": " + why);
    }

    // References to the caller's arguments, so a parser must not outlive the call that made it.
    const std::string& text_;
    const TExpressionName& name_;
    const std::string& where_;
    size_t at_ = 0;
};

} // namespace

double EvaluateExpression(const std::string& text, const TExpressionName& name, const std::string& where)
{
    return TExpressionParser(text, name, where).Whole();
}

void ExpressionNames(const std::string& text, const std::function<void(const std::string&)>& found)
{
    // Every name gets 1.0, so a division by a lone name cannot fail and the rest of the text is
    // still walked; "a / b" lists both a and b.
    const TExpressionName collect = [&](const std::string& name) {
        found(name);
        return 1.0;
    };
    try {
        TExpressionParser(text, collect, "").Whole();
    } catch (const ETitleError&) {
        // Evaluating reports the fault properly.
    }
}

std::string NumberText(double value)
{
    // Values within 1e-9 of an integer print as that integer: 3.0000000001 gives "3".
    if (std::fabs(value - std::round(value)) < 1e-9)
        return std::to_string(static_cast<long long>(std::round(value)));
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string result = text;
    // Trailing zeros, then a bare point, are stripped: 2.5 prints as "2.5000" and becomes "2.5".
    while (result.back() == '0')
        result.pop_back();
    if (result.back() == '.')
        result.pop_back();
    // A small negative value such as -0.00001 prints as "-0.0000" and is stripped to "-0", which
    // becomes "0".
    return result == "-0" ? "0" : result;
}
