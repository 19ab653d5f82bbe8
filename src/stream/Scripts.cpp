/*
 * Splits script text at each "|" and joins object texts back with it. ScriptPieces does the
 * splitting for both SplitScript and ReadScript. It counts the line each piece starts on, so
 * reader errors name script lines. WriteScript writes every object with CR LF breaks, drops the
 * final break and joins the results.
 */
#include "stream/Scripts.h"

#include "stream/TextReader.h"
#include "stream/TextWriter.h"

namespace {

struct TScriptPiece {
    std::string Text;
    int64_t FirstLine;
};

bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Line breaks as the text reader counts them: CR LF, LF, or a lone CR.
int64_t LineBreaks(const std::string& text)
{
    // A CR directly followed by LF is skipped, so the pair counts once, at its LF.
    int64_t count = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++count;
    return count;
}

// The pieces that are not blank, with the script line each starts on.
std::vector<TScriptPiece> ScriptPieces(const std::string& script)
{
    std::vector<TScriptPiece> pieces;
    int64_t line = 1;
    size_t start = 0;
    for (;;) {
        const size_t bar = script.find('|', start);
        std::string piece = script.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const int64_t breaks = LineBreaks(piece);
        if (!IsBlank(piece))
            pieces.push_back({std::move(piece), line});
        if (bar == std::string::npos)
            return pieces;
        line += breaks;
        start = bar + 1;
    }
}

} // namespace

std::vector<std::string> SplitScript(const std::string& script)
{
    std::vector<std::string> pieces;
    for (TScriptPiece& piece : ScriptPieces(script))
        pieces.push_back(std::move(piece.Text));
    return pieces;
}

std::string JoinScript(const std::vector<std::string>& pieces)
{
    std::string script;
    for (size_t i = 0; i < pieces.size(); ++i)
        script += (i == 0 ? "" : "|") + pieces[i];
    return script;
}

std::vector<TStreamObject> ReadScript(const std::string& script, const std::string& streamName)
{
    std::vector<TStreamObject> objects;
    for (const TScriptPiece& piece : ScriptPieces(script))
        objects.push_back(ReadObjectText(piece.Text, streamName, piece.FirstLine));
    return objects;
}

std::string WriteScript(const std::vector<TStreamObject>& objects, const std::string& streamName)
{
    std::vector<std::string> pieces;
    for (const TStreamObject& object : objects) {
        std::string text = WriteObjectText(object, TLineBreak::lbCRLF, streamName);
        text.resize(text.size() - 2); // no line break after the last "end"
        pieces.push_back(std::move(text));
    }
    return JoinScript(pieces);
}
