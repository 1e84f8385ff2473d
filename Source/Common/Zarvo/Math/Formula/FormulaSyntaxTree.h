#pragma once

#include <cstddef>
#include <string>

namespace Zarvo::Math
{

// A read-only view of one node of a parsed formula. The node belongs to the
// CFormulaSyntaxTree that produced it and must not be used after that tree is
// destroyed. A default-constructed view is the null node: it has no type, no
// text and no children.
//
// Nodes are identified by their token type name, never by number:
//   "INTEGER", "FLOAT", "STRING", "DATETIME", "BOOLEAN"  leaves, text as written
//   "PARAM"   a name used as a value; one "IDENT" child holding the name
//   "IDENT"   a function call named by the text; the arguments as children
//   "NEGATE"  unary minus; one operand
//   "NOT"     "!" or "not"; one operand
//   "OR", "AND", "EQUALS", "NOTEQUALS", "LTH", "LTEQ", "GT", "GTEQ",
//   "PLUS", "MINUS", "MULT", "DIV", "MOD", "POW"
//             binary operators; text as written ("or" or "||", "=" or "=="),
//             two operands: left, right
class CFormulaNode
{
public:
    CFormulaNode() = default;

    bool IsNull() const { return m_Tree == nullptr; }

    // The token type name, for instance "PLUS"; "" for the null node.
    const char* GetTypeName() const;
    // True when the token type name equals typeName exactly.
    bool IsType(const char* typeName) const;
    // The node's text as written in the formula ("+", "min", "1.5", "'a\'b'");
    // "" for the null node.
    const char* GetText() const;
    int GetChildCount() const;
    // The child at index, or the null node when index is out of range.
    CFormulaNode GetChild(int index) const;

    // The tree in the usual nested form: a leaf is its text, a node with
    // children is "(text child child ...)", for instance "(^ (^ 2 3) 2)".
    std::string ToStringTree() const;

private:
    friend class CFormulaSyntaxTree;
    CFormulaNode(void* tree, const void* tokenNames, unsigned tokenNameCount)
        : m_Tree(tree), m_TokenNames(tokenNames), m_TokenNameCount(tokenNameCount)
    {
    }

    void* m_Tree = nullptr;
    const void* m_TokenNames = nullptr;
    unsigned m_TokenNameCount = 0;
};

// How messages name a formula: the text itself when it is short, else its
// first characters followed by "..." (at most `maxLength` bytes in all, cut
// at a character boundary of UTF-8). Only that much of the text is read.
constexpr std::size_t kMaxFormulaExcerpt = 64;
std::string FormulaExcerpt(const char* formula, std::size_t maxLength = kMaxFormulaExcerpt);

// The bound that refused a formula text, for messages that say why it was
// refused: the length and the nesting of CFormulaSyntaxTree, the size of
// the built object (kMaxFormulaSize, known to the builders only). kNone
// for a text within them, which may still fail as a syntax error.
enum class EFormulaBound
{
    kNone,
    kLength,
    kParentheses,
    kDepth,
    kSize,
};

// Parses one formula text and holds its syntax tree. The text is read in
// place: it must outlive this object. The parse fails on any lexical or
// syntax error; the recognizers then print their messages to standard error
// and GetRoot gives the null node. Every object of the parse is released when
// this object is destroyed, so a reader of the tree finishes before that.
// Each instance is independent: parses may run on several threads at once.
// The parse itself throws nothing (the runtime is C code); a reader of the
// tree that leaves by an exception still gets every parse object released
// by the destructor.
//
// Nesting is limited, so that neither the recognizers nor the recursive
// readers of the tree (the builders, the function objects they build) can
// run out of stack: a text whose parentheses nest deeper than
// kMaxParenthesesDepth, or whose tree has more than kMaxTreeDepth levels,
// fails like a syntax error (with a message on standard error).
//
// The length is limited too: the recognizers take some tens of
// microseconds and about a kilobyte per character (a text of a megabyte
// took tens of seconds and a gigabyte), so a text longer than
// kMaxTextLength bytes is not parsed and fails at once; one at the bound
// parses in some tens of milliseconds.
//
// Messages name the formula by its first characters (FormulaExcerpt),
// never by the whole text, so that a long formula cannot make long lines.
class CFormulaSyntaxTree
{
public:
    static constexpr int kMaxParenthesesDepth = 256;
    static constexpr int kMaxTreeDepth = 1024;
    static constexpr std::size_t kMaxTextLength = 2048;

    // A null formula is not parsed and fails.
    explicit CFormulaSyntaxTree(const char* formula);
    ~CFormulaSyntaxTree();

    CFormulaSyntaxTree(const CFormulaSyntaxTree&) = delete;
    CFormulaSyntaxTree& operator=(const CFormulaSyntaxTree&) = delete;

    bool IsValid() const { return !m_Root.IsNull(); }
    // The root of the tree, or the null node when the parse failed.
    CFormulaNode GetRoot() const { return m_Root; }
    // The bound that refused the text; kNone when none did.
    EFormulaBound GetRefusingBound() const { return m_RefusingBound; }

private:
    void Release();

    void* m_Input = nullptr;
    void* m_Lexer = nullptr;
    void* m_Tokens = nullptr;
    void* m_Parser = nullptr;
    // The input stream's name.
    std::string m_Name;
    CFormulaNode m_Root;
    EFormulaBound m_RefusingBound = EFormulaBound::kNone;
};

} // namespace Zarvo::Math
