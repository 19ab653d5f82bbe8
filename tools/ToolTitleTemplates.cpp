/*
 * Expands "{{...}}" placeholders in drawing templates. Expand scans the text left to right. A
 * placeholder that uses a deferred name is copied as it stands; any other becomes a language text,
 * a number from an expression, or a variable's value. That value is itself expanded one level
 * deeper, so Value and Expand recurse with a depth counter, and names referring to each other end
 * in an error after cDeepest levels. A number whose variable still holds a deferred placeholder
 * throws TDeferredNumber, which Expand catches to keep the whole placeholder for the second pass.
 */
#include "ToolTitleTemplates.h"

#include "ToolTitleErrors.h"
#include "ToolTitleExpressions.h"
#include "ToolTitleLanguages.h"

#include <cstdlib>

namespace {

constexpr int cDeepest = 16;

// A number that depends on a deferred name: its placeholder waits too.
struct TDeferredNumber {};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string EscapedXml(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

class TTemplateExpander {
public:
    explicit TTemplateExpander(const TTemplateContext& context) : context_(context) {}

    std::string Expand(const std::string& text, int depth)
    {
        if (depth > cDeepest)
            Fail("variables refer to each other in a loop");
        std::string result;
        size_t at = 0;
        for (;;) {
            const size_t open = text.find("{{", at);
            if (open == std::string::npos)
                break;
            // The first "}}" after the opening closes it, so placeholders do not nest; text
            // between placeholders is copied unchanged.
            const size_t close = text.find("}}", open + 2);
            if (close == std::string::npos)
                Fail("a \"{{\" is not closed");
            result.append(text, at, open - at);
            const std::string inside = Trimmed(text.substr(open + 2, close - open - 2));
            try {
                // A deferred placeholder is copied with its braces, so a later expansion with the
                // values known can replace it.
                result += UsesDeferred(inside) ? text.substr(open, close + 2 - open) : Placeholder(inside, depth);
            } catch (const TDeferredNumber&) {
                result.append(text, open, close + 2 - open);
            }
            at = close + 2;
        }
        result.append(text, at, std::string::npos);
        return result;
    }

    std::string Value(const std::string& name, int depth)
    {
        // Scopes are tried in order, and the first holding the name gives its value, expanded one
        // level deeper.
        for (const TTemplateScope* scope : context_.Scopes) {
            const auto found = scope->find(name);
            if (found != scope->end())
                return Expand(found->second, depth + 1);
        }
        Fail("no variable \"" + name + "\"");
    }

private:
    std::string Placeholder(const std::string& inside, int depth)
    {
        // rfind(prefix, 0) == 0 tests for a prefix: "text:" is checked before "=", and anything
        // else is a variable name.
        if (inside.rfind("text:", 0) == 0)
            return Text(Trimmed(inside.substr(5)));
        if (inside.rfind("=", 0) == 0)
            return NumberText(EvaluateExpression(Trimmed(inside.substr(1)),
                                                 [&](const std::string& name) { return Number(name, depth); },
                                                 context_.Where));
        return Value(inside, depth);
    }

    std::string Text(const std::string& key)
    {
        // A text needs both a language and a texts table in the context.
        if (context_.Language.empty() || !context_.Texts)
            Fail("it shows the text \"" + key + "\" but its name has no \"~\" for the language");
        const std::string text = context_.Texts->Text(key, context_.Language, context_.Where);
        return context_.EscapeTexts ? EscapedXml(text) : text;
    }

    double Number(const std::string& name, int depth)
    {
        const std::string value = Trimmed(Value(name, depth));
        // When names are deferred, a value still holding "{{" after expansion has a placeholder
        // waiting for the second pass, so the number cannot be known yet.
        if (!context_.Deferred.empty() && value.find("{{") != std::string::npos)
            throw TDeferredNumber();
        char* end = nullptr;
        // The whole trimmed value must parse: "12.5" gives 12.5, "12px" stops at 'p' and fails,
        // and an empty value fails.
        const double number = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0')
            Fail("the variable \"" + name + "\" is \"" + value + "\", not a number");
        return number;
    }

    bool UsesDeferred(const std::string& inside) const
    {
        if (context_.Deferred.empty())
            return false;
        if (inside.rfind("=", 0) != 0)
            return context_.Deferred.count(inside) != 0;
        bool uses = false;
        // For an expression, every name ExpressionNames reports is looked up in Deferred; one
        // match is enough.
        ExpressionNames(inside.substr(1), [&](const std::string& name) { uses = uses || context_.Deferred.count(name); });
        return uses;
    }

    [[noreturn]] void Fail(const std::string& why) const { throw ETitleError(context_.Where + ": " + why); }

    const TTemplateContext& context_;
};

} // namespace

std::string ExpandTemplate(const std::string& text, const TTemplateContext& context)
{
    return TTemplateExpander(context).Expand(text, 0);
}

std::string TemplateValue(const std::string& name, const TTemplateContext& context)
{
    return TTemplateExpander(context).Value(name, 0);
}
