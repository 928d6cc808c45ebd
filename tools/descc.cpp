// descc: compiles the readable text form of a window description into the
// binary component stream that the program loads its windows from.
//
//   descc INPUT.form OUTPUT.cpp OUTPUT.bin SYMBOL
//
// The text form:
//
//   # comment
//   object Form1: TForm1
//     Left = 290                  integer
//     Caption = 'It''s here'      string (UTF-8 source, stored as ISO 8859-1)
//     ActiveControl = SpinEdit1   identifier; False, True and nil are special
//     Font.Style = [fsBold]       set of identifiers
//     object Timer1: TTimer
//       ...
//     end
//   end
//
// Properties of an object come before its child objects, as in the stream.

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum ValueType : std::uint8_t {
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
};

struct SyntaxError {
    int line;
    std::string message;
};

using Bytes = std::vector<unsigned char>;

void appendShortString(Bytes& out, std::string_view s, int line)
{
    if (s.size() > 255)
        throw SyntaxError{line, "name '" + std::string(s.substr(0, 20)) + "...' is longer than 255 bytes"};
    out.push_back(static_cast<unsigned char>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

void appendLE(Bytes& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}

bool isIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Identifier, optionally dotted (Font.Style); every part must be a plain identifier.
bool isDottedName(std::string_view s)
{
    bool atPartStart = true;
    for (char c : s) {
        if (atPartStart) {
            if (!isIdentStart(c))
                return false;
            atPartStart = false;
        } else if (c == '.') {
            atPartStart = true;
        } else if (!isIdentChar(c)) {
            return false;
        }
    }
    return !s.empty() && !atPartStart;
}

bool isPlainName(std::string_view s)
{
    return isDottedName(s) && s.find('.') == std::string_view::npos;
}

// Decodes one UTF-8 sequence at s[pos] and advances pos.
char32_t decodeUtf8(std::string_view s, std::size_t& pos, int line)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra;
    char32_t cp;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        throw SyntaxError{line, "invalid UTF-8 byte sequence"};
    }
    for (int i = 1; i <= extra; ++i) {
        if (pos + i >= s.size() || (byte(pos + i) & 0xC0) != 0x80)
            throw SyntaxError{line, "invalid UTF-8 byte sequence"};
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        throw SyntaxError{line, "invalid UTF-8 byte sequence"};
    pos += extra + 1;
    return cp;
}

std::string codePointName(char32_t cp)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

void encodeString(Bytes& out, std::string_view text, int line)
{
    // text is the source between the quotes, with '' still doubled.
    std::string latin1;
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] == '\'') {
            pos += 2; // the lexer guarantees the quote is doubled here
            latin1.push_back('\'');
            continue;
        }
        char32_t cp = decodeUtf8(text, pos, line);
        if (cp > 0xFF)
            throw SyntaxError{line, "character " + codePointName(cp) + " cannot be stored: texts hold ISO 8859-1 characters only"};
        latin1.push_back(static_cast<char>(cp));
    }
    if (latin1.size() <= 255) {
        out.push_back(vaString);
        appendShortString(out, latin1, line);
    } else {
        out.push_back(vaLString);
        appendLE(out, static_cast<std::uint32_t>(latin1.size()), 4);
        out.insert(out.end(), latin1.begin(), latin1.end());
    }
}

void encodeInteger(Bytes& out, std::string_view text, int line)
{
    std::size_t i = 0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        throw SyntaxError{line, "sign without digits"};
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            throw SyntaxError{line, "invalid integer '" + std::string(text) + "'"};
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > 2147483648LL)
            throw SyntaxError{line, "integer " + std::string(text) + " does not fit in 32 bits"};
    }
    std::int64_t v = negative ? -magnitude : magnitude;
    if (v > 2147483647LL)
        throw SyntaxError{line, "integer " + std::string(text) + " does not fit in 32 bits"};
    auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    if (v >= -128 && v <= 127) {
        out.push_back(vaInt8);
        appendLE(out, bits, 1);
    } else if (v >= -32768 && v <= 32767) {
        out.push_back(vaInt16);
        appendLE(out, bits, 2);
    } else {
        out.push_back(vaInt32);
        appendLE(out, bits, 4);
    }
}

void encodeSet(Bytes& out, std::string_view text, int line)
{
    // text is everything after '['.
    std::size_t close = text.find(']');
    if (close == std::string_view::npos)
        throw SyntaxError{line, "set is missing its closing ']'"};
    if (!trim(text.substr(close + 1)).empty())
        throw SyntaxError{line, "unexpected text after the set"};
    std::string_view members = trim(text.substr(0, close));
    out.push_back(vaSet);
    if (!members.empty()) {
        while (true) {
            std::size_t comma = members.find(',');
            std::string_view member = trim(members.substr(0, comma));
            if (!isPlainName(member))
                throw SyntaxError{line, member.empty() ? std::string("empty set member")
                                                       : "set member '" + std::string(member) + "' is not an identifier"};
            appendShortString(out, member, line);
            if (comma == std::string_view::npos)
                break;
            members.remove_prefix(comma + 1);
        }
    }
    out.push_back(0);
}

void encodeValue(Bytes& out, std::string_view value, int line)
{
    if (value.empty())
        throw SyntaxError{line, "missing value after '='"};
    char c = value.front();
    if (c == '\'') {
        // Find the closing quote, skipping doubled quotes.
        std::size_t pos = 1;
        while (true) {
            std::size_t q = value.find('\'', pos);
            if (q == std::string_view::npos)
                throw SyntaxError{line, "unterminated string"};
            if (q + 1 < value.size() && value[q + 1] == '\'') {
                pos = q + 2;
                continue;
            }
            if (!trim(value.substr(q + 1)).empty())
                throw SyntaxError{line, "unexpected text after the string"};
            encodeString(out, value.substr(1, q - 1), line);
            return;
        }
    }
    if (c == '[') {
        encodeSet(out, value.substr(1), line);
        return;
    }
    if (c == '-' || c == '+' || std::isdigit(static_cast<unsigned char>(c))) {
        encodeInteger(out, value, line);
        return;
    }
    if (isPlainName(value)) {
        if (equalsIgnoreCase(value, "False"))
            out.push_back(vaFalse);
        else if (equalsIgnoreCase(value, "True"))
            out.push_back(vaTrue);
        else if (equalsIgnoreCase(value, "nil"))
            out.push_back(vaNil);
        else {
            out.push_back(vaIdent);
            appendShortString(out, value, line);
        }
        return;
    }
    throw SyntaxError{line, "invalid value '" + std::string(value) + "'"};
}

struct OpenObject {
    std::string name;
    int line;
    bool hasChildren = false;
};

Bytes compile(std::string_view source)
{
    if (source.substr(0, 3) == "\xEF\xBB\xBF")
        source.remove_prefix(3);

    Bytes out = {'T', 'P', 'F', '0'};
    std::vector<OpenObject> open;
    bool rootDone = false;
    int line = 0;

    while (!source.empty()) {
        ++line;
        std::size_t nl = source.find('\n');
        std::string_view raw = source.substr(0, nl);
        source.remove_prefix(nl == std::string_view::npos ? source.size() : nl + 1);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);

        std::string_view text = trim(raw);
        if (text.empty() || text.front() == '#')
            continue;
        if (rootDone)
            throw SyntaxError{line, "text after the end of the root object"};

        std::size_t wordEnd = 0;
        while (wordEnd < text.size() && (isIdentChar(text[wordEnd]) || text[wordEnd] == '.'))
            ++wordEnd;
        std::string_view word = text.substr(0, wordEnd);
        std::string_view rest = trim(text.substr(wordEnd));

        if (word == "end" && rest.empty()) {
            if (open.empty())
                throw SyntaxError{line, "'end' without an open object"};
            if (!open.back().hasChildren)
                out.push_back(0); // end of properties
            out.push_back(0);     // end of children
            open.pop_back();
            rootDone = open.empty();
            continue;
        }

        if (word == "object" && !rest.empty() && rest.front() != '=') {
            std::size_t colon = rest.find(':');
            if (colon == std::string_view::npos)
                throw SyntaxError{line, "expected 'object Name: Class'"};
            std::string_view name = trim(rest.substr(0, colon));
            std::string_view cls = trim(rest.substr(colon + 1));
            if (!isPlainName(name))
                throw SyntaxError{line, "object name '" + std::string(name) + "' is not an identifier"};
            if (!isPlainName(cls))
                throw SyntaxError{line, "class name '" + std::string(cls) + "' is not an identifier"};
            if (!open.empty() && !open.back().hasChildren) {
                out.push_back(0); // end of the parent's properties
                open.back().hasChildren = true;
            }
            appendShortString(out, cls, line);
            appendShortString(out, name, line);
            open.push_back({std::string(name), line});
            continue;
        }

        if (!rest.empty() && rest.front() == '=') {
            if (open.empty())
                throw SyntaxError{line, "property outside of an object"};
            if (!isDottedName(word))
                throw SyntaxError{line, "property name '" + std::string(word) + "' is not an identifier"};
            if (open.back().hasChildren)
                throw SyntaxError{line, "property '" + std::string(word) + "' after a child object; properties come first"};
            appendShortString(out, word, line);
            encodeValue(out, trim(rest.substr(1)), line);
            continue;
        }

        if (open.empty())
            throw SyntaxError{line, "expected 'object Name: Class'"};
        throw SyntaxError{line, "expected 'Name = value', 'object Name: Class' or 'end'"};
    }

    if (!open.empty())
        throw SyntaxError{line, "missing 'end' of object '" + open.back().name + "' begun on line " +
                                    std::to_string(open.back().line)};
    if (!rootDone)
        throw SyntaxError{line, "no object in the description"};
    return out;
}

std::string cppSource(const Bytes& bytes, const std::string& symbol)
{
    std::ostringstream s;
    s << "// Generated by descc; do not edit.\n"
      << "#include <cstddef>\n"
      << "extern const unsigned char " << symbol << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        s << (i % 12 == 0 ? "\n   " : "") << " 0x";
        static constexpr char hex[] = "0123456789abcdef";
        s << hex[bytes[i] >> 4] << hex[bytes[i] & 0xF] << ',';
    }
    s << "\n};\n"
      << "extern const std::size_t " << symbol << "Size = sizeof " << symbol << ";\n";
    return s.str();
}

// Writes via a temporary file so that a failed run never leaves a truncated output behind.
bool writeFile(const std::string& path, std::string_view content)
{
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f.write(content.data(), static_cast<std::streamsize>(content.size())) || !f.flush()) {
            std::cerr << "descc: cannot write " << tmp << ": " << std::strerror(errno) << '\n';
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::cerr << "descc: cannot write " << path << ": " << std::strerror(errno) << '\n';
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: descc INPUT.form OUTPUT.cpp OUTPUT.bin SYMBOL\n";
        return 2;
    }
    const std::string input = argv[1];
    const std::string symbol = argv[4];
    if (!isPlainName(symbol)) {
        std::cerr << "descc: symbol '" << symbol << "' is not a C++ identifier\n";
        return 2;
    }

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "descc: cannot read " << input << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    Bytes bytes;
    try {
        bytes = compile(source);
    } catch (const SyntaxError& e) {
        std::cerr << input << ':' << e.line << ": " << e.message << '\n';
        return 1;
    }

    std::string_view bin(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!writeFile(argv[3], bin) || !writeFile(argv[2], cppSource(bytes, symbol)))
        return 1;
    return 0;
}
