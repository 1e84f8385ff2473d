#include "Zarvo/Math/Formula/FormulaSyntaxTree.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// The generated headers (and antlr3.h through them) define every token name
// as a global macro and redefine EOF: they are included here and nowhere else.
#include "FormulaLexer.h"
#include "FormulaParser.h"

namespace Zarvo::Math
{

namespace
{

// How much of a token a message quotes.
constexpr std::size_t kMaxTokenExcerpt = 24;

pANTLR3_BASE_TREE AsTree(void* tree)
{
    return static_cast<pANTLR3_BASE_TREE>(tree);
}

const char* TextOf(pANTLR3_STRING text)
{
    return text != nullptr && text->chars != nullptr ? reinterpret_cast<const char*>(text->chars) : "";
}

void AppendTree(const CFormulaNode& node, std::string& out)
{
    const int count = node.GetChildCount();
    if (count == 0)
    {
        out += node.GetText();
        return;
    }
    out += '(';
    out += node.GetText();
    for (int i = 0; i < count; ++i)
    {
        out += ' ';
        AppendTree(node.GetChild(i), out);
    }
    out += ')';
}

// The deepest nesting of parentheses in the text, counted over the whole
// text (those inside quoted texts too, which only makes it larger).
int ParenthesesDepth(const char* text, std::size_t length)
{
    int depth = 0;
    int deepest = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        if (text[i] == '(')
            deepest = ++depth > deepest ? depth : deepest;
        else if (text[i] == ')' && depth > 0)
            --depth;
    }
    return deepest;
}

// The number of levels of the tree, walked without recursion.
int TreeDepth(const CFormulaNode& root)
{
    int deepest = 0;
    std::vector<std::pair<CFormulaNode, int>> pending;
    pending.emplace_back(root, 1);
    while (!pending.empty())
    {
        const std::pair<CFormulaNode, int> entry = pending.back();
        pending.pop_back();
        if (entry.second > deepest)
            deepest = entry.second;
        const int count = entry.first.GetChildCount();
        for (int i = 0; i < count; ++i)
            pending.emplace_back(entry.first.GetChild(i), entry.second + 1);
    }
    return deepest;
}

// The recognizers' messages, in place of the runtime's own, which name the
// input by its stream name and quote whole tokens: one line naming the
// formula by its excerpt (the recognizer state's user pointer), what went
// wrong, where, and the token or character at fault, cut.
void DisplayRecognitionError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8*)
{
    const pANTLR3_EXCEPTION exception = recognizer->state->exception;
    if (exception == nullptr)
        return;
    const auto* name = recognizer->state->userp != nullptr ? static_cast<const char*>(recognizer->state->userp) : "";
    std::string what;
    if (recognizer->type == ANTLR3_TYPE_PARSER)
    {
        what = exception->type == ANTLR3_MISSING_TOKEN_EXCEPTION ? "syntax error, a token is missing"
                                                                 : "syntax error";
        const auto token = static_cast<pANTLR3_COMMON_TOKEN>(exception->token);
        if (token == nullptr || token->type == ANTLR3_TOKEN_EOF)
            what += " at the end";
        else
        {
            pANTLR3_STRING text = token->getText(token);
            what += " near '" + FormulaExcerpt(text != nullptr ? TextOf(text) : "", kMaxTokenExcerpt) +
                    "' at offset " + std::to_string(exception->charPositionInLine);
        }
    }
    else
    {
        what = "unexpected character";
        const ANTLR3_UCHAR c = exception->c;
        if (c == ANTLR3_CHARSTREAM_EOF)
            what += " at the end";
        else if (c >= 32 && c < 127)
            what += " '" + std::string(1, static_cast<char>(c)) + "' at offset " +
                    std::to_string(exception->charPositionInLine);
        else
            what += " " + std::to_string(static_cast<unsigned long>(c)) + " at offset " +
                    std::to_string(exception->charPositionInLine);
    }
    std::fprintf(stderr, "%s: %s\n", name, what.c_str());
}

} // namespace

std::string FormulaExcerpt(const char* formula, std::size_t maxLength)
{
    if (formula == nullptr)
        return std::string();
    if (maxLength < 3)
        maxLength = 3;
    const std::size_t length = strnlen(formula, maxLength + 1);
    if (length <= maxLength)
        return std::string(formula, length);
    std::size_t cut = maxLength - 3;
    // Not inside a character: back to the start of the one the cut falls in.
    while (cut > 0 && (static_cast<unsigned char>(formula[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(formula, cut) + "...";
}

const char* CFormulaNode::GetTypeName() const
{
    if (m_Tree == nullptr)
        return "";
    const ANTLR3_UINT32 type = AsTree(m_Tree)->getType(AsTree(m_Tree));
    const auto* names = static_cast<const pANTLR3_UINT8*>(m_TokenNames);
    if (names == nullptr || type >= m_TokenNameCount || names[type] == nullptr)
        return "";
    return reinterpret_cast<const char*>(names[type]);
}

bool CFormulaNode::IsType(const char* typeName) const
{
    return typeName != nullptr && m_Tree != nullptr && std::strcmp(GetTypeName(), typeName) == 0;
}

const char* CFormulaNode::GetText() const
{
    if (m_Tree == nullptr)
        return "";
    return TextOf(AsTree(m_Tree)->getText(AsTree(m_Tree)));
}

int CFormulaNode::GetChildCount() const
{
    if (m_Tree == nullptr)
        return 0;
    return static_cast<int>(AsTree(m_Tree)->getChildCount(AsTree(m_Tree)));
}

CFormulaNode CFormulaNode::GetChild(int index) const
{
    if (m_Tree == nullptr || index < 0 || index >= GetChildCount())
        return CFormulaNode();
    void* child = AsTree(m_Tree)->getChild(AsTree(m_Tree), static_cast<ANTLR3_UINT32>(index));
    if (child == nullptr)
        return CFormulaNode();
    return CFormulaNode(child, m_TokenNames, m_TokenNameCount);
}

std::string CFormulaNode::ToStringTree() const
{
    std::string out;
    if (m_Tree != nullptr)
        AppendTree(*this, out);
    return out;
}

CFormulaSyntaxTree::CFormulaSyntaxTree(const char* formula)
{
    if (formula == nullptr)
        return;
    // Only the length up to the bound is measured.
    const std::size_t length = strnlen(formula, kMaxTextLength + 1);
    if (length > kMaxTextLength)
    {
        std::fprintf(stderr, "%s: formula longer than %zu characters\n", FormulaExcerpt(formula).c_str(),
                     kMaxTextLength);
        m_RefusingBound = EFormulaBound::kLength;
        return;
    }
    // The recognizers descend about ten rules per parenthesis on the stack
    // of the calling thread: deeper nesting is refused before it can
    // overflow that stack.
    if (ParenthesesDepth(formula, length) > kMaxParenthesesDepth)
    {
        std::fprintf(stderr, "%s: parentheses nested deeper than %d\n", FormulaExcerpt(formula).c_str(),
                     kMaxParenthesesDepth);
        m_RefusingBound = EFormulaBound::kParentheses;
        return;
    }

    // The stream reads the caller's text in place and is named after the
    // formula's excerpt, which the recognizers' messages show.
    m_Name = FormulaExcerpt(formula);
    auto* text = reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(formula));
    pANTLR3_INPUT_STREAM input =
        antlr3StringStreamNew(text, ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(length),
                              reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(m_Name.c_str())));
    m_Input = input;
    if (input == nullptr)
        return;
    pFormulaLexer lexer = FormulaLexerNew(input);
    m_Lexer = lexer;
    if (lexer == nullptr)
        return;
    lexer->pLexer->rec->displayRecognitionError = &DisplayRecognitionError;
    lexer->pLexer->rec->state->userp = const_cast<char*>(m_Name.c_str());
    pANTLR3_COMMON_TOKEN_STREAM tokens =
        antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(lexer));
    m_Tokens = tokens;
    if (tokens == nullptr)
        return;
    pFormulaParser parser = FormulaParserNew(tokens);
    m_Parser = parser;
    if (parser == nullptr)
        return;
    parser->pParser->rec->displayRecognitionError = &DisplayRecognitionError;
    parser->pParser->rec->state->userp = const_cast<char*>(m_Name.c_str());

    FormulaParser_expression_return result = parser->expression(parser);

    // The token stream has run the lexer to the end of the text by now. The
    // lexer's recovery skips characters it cannot read and goes on, which
    // would silently change the formula ("a | b" would read as "a b"), so a
    // lexical error fails the parse just as a syntax error does.
    const pANTLR3_RECOGNIZER_SHARED_STATE parserState = parser->pParser->rec->state;
    const pANTLR3_RECOGNIZER_SHARED_STATE lexerState = lexer->pLexer->rec->state;
    if (parserState->errorCount != 0 || lexerState->errorCount != 0 || result.tree == nullptr)
        return;
    // A long chain of operators ("1+1+1+...") parses in a loop but makes a
    // tree as deep as it is long, which the builders, the built function
    // objects and their destruction all walk recursively.
    const CFormulaNode root(result.tree, parserState->tokenNames, FormulaParserTokenNameCount);
    int depth = 0;
    try
    {
        depth = TreeDepth(root);
    }
    catch (...)
    {
        // The destructor of an object whose constructor throws never runs.
        Release();
        throw;
    }
    if (depth > kMaxTreeDepth)
    {
        std::fprintf(stderr, "%s: formula nested deeper than %d levels\n", FormulaExcerpt(formula).c_str(),
                     kMaxTreeDepth);
        m_RefusingBound = EFormulaBound::kDepth;
        return;
    }
    m_Root = root;
}

CFormulaSyntaxTree::~CFormulaSyntaxTree()
{
    Release();
}

void CFormulaSyntaxTree::Release()
{
    // The tree's nodes belong to the parser's adaptor and its texts to the
    // token stream and the input: release in this order.
    m_Root = CFormulaNode();
    if (m_Parser != nullptr)
    {
        auto* parser = static_cast<pFormulaParser>(m_Parser);
        parser->free(parser);
        m_Parser = nullptr;
    }
    if (m_Tokens != nullptr)
    {
        auto* tokens = static_cast<pANTLR3_COMMON_TOKEN_STREAM>(m_Tokens);
        tokens->free(tokens);
        m_Tokens = nullptr;
    }
    if (m_Lexer != nullptr)
    {
        auto* lexer = static_cast<pFormulaLexer>(m_Lexer);
        lexer->free(lexer);
        m_Lexer = nullptr;
    }
    if (m_Input != nullptr)
    {
        auto* input = static_cast<pANTLR3_INPUT_STREAM>(m_Input);
        input->close(input);
        m_Input = nullptr;
    }
}

} // namespace Zarvo::Math
