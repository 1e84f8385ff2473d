// Formula language of skin and model attributes: arithmetic, comparison and
// logical operators over numbers, names and function calls, for instance
// min(gain * 2, 1) or x^2 + a. The parser builds a syntax tree that the
// formula builders of the math library turn into function objects.
grammar Formula;

options
{
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
}

tokens
{
    // Imaginary roots: a name used as a value, and a unary minus.
    PARAM;
    NEGATE;
}

// Size of the token-name table, so that readers of the tree can look a node's
// type name up without reading past the table.
@parser::includes
{
#ifdef __cplusplus
extern "C" const ANTLR3_UINT32 FormulaParserTokenNameCount;
#else
extern const ANTLR3_UINT32 FormulaParserTokenNameCount;
#endif
}

@parser::members
{
const ANTLR3_UINT32 FormulaParserTokenNameCount
    = sizeof(FormulaParserTokenNames) / sizeof(FormulaParserTokenNames[0]);
}

// ---------------------------------------------------------------- parser

// A whole formula: one expression and nothing after it.
expression
    : logicalExpression EOF!
    ;

// Binary levels, lowest precedence first; every level is left-associative,
// the power operator included (2^3^2 is (2^3)^2).
logicalExpression
    : andExpression (OR^ andExpression)*
    ;

andExpression
    : equalityExpression (AND^ equalityExpression)*
    ;

equalityExpression
    : relationalExpression ((EQUALS | NOTEQUALS)^ relationalExpression)*
    ;

relationalExpression
    : additiveExpression ((LTH | LTEQ | GT | GTEQ)^ additiveExpression)*
    ;

additiveExpression
    : multiplicativeExpression ((PLUS | MINUS)^ multiplicativeExpression)*
    ;

multiplicativeExpression
    : powerExpression ((MULT | DIV | MOD)^ powerExpression)*
    ;

powerExpression
    : unaryExpression (POW^ unaryExpression)*
    ;

// At most one prefix operator, applied to a primary expression: it binds
// tighter than the power operator (-2^2 is (-2)^2).
unaryExpression
    : NOT^ primaryExpression
    | MINUS primaryExpression -> ^(NEGATE primaryExpression)
    | primaryExpression
    ;

primaryExpression
    : '('! logicalExpression ')'!
    | value
    ;

// A name followed by "(" is a function call, otherwise a parameter.
value
    : STRING
    | INTEGER
    | FLOAT
    | DATETIME
    | BOOLEAN
    | function
    | parameter
    ;

parameter
    : IDENT -> ^(PARAM IDENT)
    ;

function
    : IDENT '(' (logicalExpression (',' logicalExpression)*)? ')' -> ^(IDENT logicalExpression*)
    ;

// ----------------------------------------------------------------- lexer

// Keywords come before IDENT: a keyword wins only when no identifier
// character follows it (order, not_ and or.x are identifiers).
OR          : '||' | 'or' ;
AND         : '&&' | 'and' ;
EQUALS      : '=' | '==' ;
NOTEQUALS   : '!=' | '<>' ;
LTH         : '<' ;
LTEQ        : '<=' ;
GT          : '>' ;
GTEQ        : '>=' ;
PLUS        : '+' ;
MINUS       : '-' ;
MULT        : '*' ;
DIV         : '/' ;
MOD         : '%' ;
POW         : '^' ;
NOT         : '!' | 'not' ;

// A quoted text without control characters; its escapes stay unprocessed.
STRING
    : '\'' (EscapeSequence | ('\u0020'..'\u0026' | '\u0028'..'\u005B' | '\u005D'..'\uFFFF'))* '\''
    ;

// Digits only: no sign and no exponent.
INTEGER     : ('0'..'9')+ ;
FLOAT       : ('0'..'9')* '.' ('0'..'9')+ ;

// A date and time between "#" delimiters, for instance #2010-01-01#.
DATETIME    : '#' ('\u0000'..'\u0022' | '\u0024'..'\uFFFF')* '#' ;

BOOLEAN     : 'true' | 'false' ;

// A dot belongs to the name: dsp.input0 is one identifier.
IDENT
    : ('$' | 'A'..'Z' | '_' | 'a'..'z') ('$' | '.' | '0'..'9' | 'A'..'Z' | '_' | 'a'..'z')*
    ;

fragment EscapeSequence
    : '\\' ('\'' | '\\' | 'n' | 'r' | 't' | UnicodeEscape)
    ;

fragment UnicodeEscape
    : 'u' HexDigit HexDigit HexDigit HexDigit
    ;

fragment HexDigit
    : '0'..'9' | 'A'..'F' | 'a'..'f'
    ;

// Blanks separate tokens and are otherwise ignored.
WS
    : (' ' | '\t' | '\n' | '\u000C' | '\r') { $channel = HIDDEN; }
    ;
