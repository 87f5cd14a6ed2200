/*
 * Turns a key tree into indented JSON text and back. Writing appends to one string and recurses
 * with the keys. Reading has two stages: JsonParser builds a general Json tree, then ReadKey and
 * ReadValue check it against the layout of the store and fill the KeyNode. Both stages report
 * trouble by throwing ParseError with an offset into the text, which ParseStoreText turns into a
 * message with a line number. Writer and reader must be changed together, since a file that fails
 * here is set aside by Store as damaged.
 */
#include "Platform/registry/StoreFormat.h"

#include "Platform/richtext/Utf8.h"

#include <charconv>
#include <cstdint>
#include <utility>

namespace Registry {

namespace {

constexpr const char* kFormatName = "Dioramix registry";
// Files with any other number are refused, so raising it shuts out the files written before unless
// the reader is taught to accept them.
constexpr int kFormatVersion = 1;
// Bounds the recursion of ParseValue, and with it that of ReadKey, so a deeply nested file ends in
// an error instead of exhausting the stack. Each level of keys takes two steps, one for the array
// and one for the object: the root is at depth 1, its subkeys at 3.
constexpr int kMaxDepth = 256;

// ---- writing ----

void WriteString(std::string& out, std::string_view s) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char ch : s) {
        // Where char is signed, the bytes of non-ASCII UTF-8 are negative and would count as below
        // 0x20; as unsigned they go out unchanged.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void Indent(std::string& out, int level) {
    out.append(static_cast<size_t>(level) * 2, ' ');
}

void WriteValue(std::string& out, const NamedValue& v) {
    static const char hex[] = "0123456789abcdef";
    out += "{\"name\": ";
    WriteString(out, v.name);
    out += ", \"type\": \"";
    out += ValueTypeName(v.value.type);
    out += "\", \"data\": ";
    switch (v.value.type) {
    case ValueType::Dword:
        out += std::to_string(v.value.dword);
        break;
    case ValueType::Sz:
        WriteString(out, v.value.text);
        break;
    case ValueType::Binary:
        out += '"';
        // Two digits per byte, high half first: 0x0a and 0xff give 0aff.
        for (auto b : v.value.binary) {
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        out += '"';
        break;
    case ValueType::None:
        out += "null";
        break;
    }
    out += '}';
}

// level is that of the line on which the opening brace stands, and the caller has already indented
// that line. Only the root goes without a name; ReadKey demands one of each subkey.
void WriteKey(std::string& out, const KeyNode& key, int level, bool isRoot) {
    out += "{\n";
    if (!isRoot) {
        Indent(out, level + 1);
        out += "\"name\": ";
        WriteString(out, key.name);
        out += ",\n";
    }
    Indent(out, level + 1);
    out += "\"values\": [";
    for (size_t i = 0; i < key.values.size(); ++i) {
        // The separator goes before an element, so no comma follows the last one. An empty list
        // runs neither this nor the indentation after it and stays [].
        out += i ? ",\n" : "\n";
        Indent(out, level + 2);
        WriteValue(out, key.values[i]);
    }
    if (!key.values.empty()) {
        out += '\n';
        Indent(out, level + 1);
    }
    out += "],\n";
    Indent(out, level + 1);
    out += "\"keys\": [";
    for (size_t i = 0; i < key.keys.size(); ++i) {
        out += i ? ",\n" : "\n";
        Indent(out, level + 2);
        WriteKey(out, key.keys[i], level + 2, false);
    }
    if (!key.keys.empty()) {
        out += '\n';
        Indent(out, level + 1);
    }
    out += "]\n";
    Indent(out, level);
    out += '}';
}

// ---- reading: a small JSON parser ----

struct Json {
    // Only declared here, because a Field holds a Json by value and cannot be complete before Json
    // is.
    struct Field;
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    std::string text; // a string's content, or a number's token
    std::vector<Json> items;
    std::vector<Field> members;
    // Where the value starts in the text, kept so that the layout checks can still name a line.
    size_t offset = 0;

    const Json* Member(std::string_view name) const;
};

struct Json::Field {
    std::string name;
    Json value;
};

const Json* Json::Member(std::string_view name) const {
    // Letter case counts here, unlike in key and value names. Of several members with the same
    // name the first is used.
    for (const Field& f : members)
        if (f.name == name)
            return &f.value;
    return nullptr;
}

struct ParseError {
    size_t offset;
    std::string what;
};

// Recursive descent over text_, which must outlive the parser; the Json it returns holds copies.
// pos_ never goes past the end of the text.
class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    Json ParseDocument() {
        Json value = ParseValue(0);
        SkipSpace();
        if (pos_ != text_.size())
            Fail("unexpected text after the end of the document");
        return value;
    }

private:
    [[noreturn]] void Fail(std::string what) { throw ParseError{pos_, std::move(what)}; }

    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    bool Consume(std::string_view word) {
        // substr cuts the piece short near the end of the text, so a word that does not fit simply
        // compares unequal.
        if (text_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }

    Json ParseValue(int depth) {
        if (depth > kMaxDepth)
            Fail("nested too deeply");
        SkipSpace();
        if (pos_ >= text_.size())
            Fail("unexpected end of the file");
        Json v;
        v.offset = pos_;
        char c = text_[pos_];
        if (c == '{') {
            v.kind = Json::Kind::Object;
            ++pos_;
            SkipSpace();
            // An empty object is dealt with before the loop, in which a name must follow each
            // comma; so {"a":1,} is refused. Arrays below work the same way.
            if (Consume("}"))
                return v;
            for (;;) {
                SkipSpace();
                if (pos_ >= text_.size() || text_[pos_] != '"')
                    Fail("a member name was expected");
                std::string name = ParseString();
                SkipSpace();
                if (!Consume(":"))
                    Fail("':' was expected");
                v.members.push_back({std::move(name), ParseValue(depth + 1)});
                SkipSpace();
                if (Consume("}"))
                    return v;
                if (!Consume(","))
                    Fail("',' or '}' was expected");
            }
        }
        if (c == '[') {
            v.kind = Json::Kind::Array;
            ++pos_;
            SkipSpace();
            if (Consume("]"))
                return v;
            for (;;) {
                v.items.push_back(ParseValue(depth + 1));
                SkipSpace();
                if (Consume("]"))
                    return v;
                if (!Consume(","))
                    Fail("',' or ']' was expected");
            }
        }
        if (c == '"') {
            v.kind = Json::Kind::String;
            v.text = ParseString();
            return v;
        }
        if (Consume("true")) {
            v.kind = Json::Kind::Bool;
            v.boolean = true;
            return v;
        }
        if (Consume("false")) {
            v.kind = Json::Kind::Bool;
            return v;
        }
        if (Consume("null"))
            return v;
        if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = Json::Kind::Number;
            size_t start = pos_;
            // Gathers the characters a number can have without checking their order. The code that
            // uses a number checks the token itself, so a dword of 1-2 fails there.
            while (pos_ < text_.size() &&
                   (std::string_view("+-.eE0123456789").find(text_[pos_]) != std::string_view::npos))
                ++pos_;
            v.text = std::string(text_.substr(start, pos_ - start));
            return v;
        }
        Fail("a value was expected");
    }

    unsigned ParseHex4() {
        // One check in front covers all four reads. For 00e9, code goes 0, 0, 0xe, 0xe9.
        if (pos_ + 4 > text_.size())
            Fail("incomplete \\u escape");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            char h = text_[pos_++];
            code <<= 4;
            if (h >= '0' && h <= '9')
                code |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                code |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                code |= static_cast<unsigned>(h - 'A' + 10);
            else
                Fail("bad \\u escape");
        }
        return code;
    }

    std::string ParseString() {
        // Both callers have seen the quote at pos_, so it is skipped unchecked.
        ++pos_; // opening quote
        std::string out;
        for (;;) {
            if (pos_ >= text_.size())
                Fail("unterminated string");
            char c = text_[pos_++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size())
                Fail("unterminated string");
            char e = text_[pos_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                char32_t code = ParseHex4();
                if (code >= 0xD800 && code < 0xDC00) {
                    if (!Consume("\\u"))
                        Fail("unpaired surrogate");
                    char32_t low = ParseHex4();
                    if (low < 0xDC00 || low >= 0xE000)
                        Fail("unpaired surrogate");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code < 0xE000) {
                    Fail("unpaired surrogate");
                }
                RichText::AppendUtf8(out, code);
                break;
            }
            default:
                Fail("bad escape");
            }
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// ---- reading: the store's schema ----

const Json& Require(const Json& obj, std::string_view name, Json::Kind kind) {
    // The returned reference leads into obj. A missing member is reported at the object, a wrong
    // kind at the member itself.
    const Json* m = obj.Member(name);
    if (!m)
        throw ParseError{obj.offset, "missing \"" + std::string(name) + "\""};
    if (m->kind != kind)
        throw ParseError{m->offset, "\"" + std::string(name) + "\" has the wrong kind"};
    return *m;
}

Value ReadValue(const Json& j) {
    const std::string& type = Require(j, "type", Json::Kind::String).text;
    const Json* data = j.Member("data");
    if (!data)
        throw ParseError{j.offset, "missing \"data\""};
    if (type == "dword") {
        std::uint32_t n = 0;
        const std::string& t = data->text;
        // from_chars takes no sign for an unsigned type and reports overflow, so -1 and 4294967296
        // fail; 1.5 stops at the point and fails the test of end. The kind is tested too, because
        // the text of a string could also be digits.
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
        if (data->kind != Json::Kind::Number || ec != std::errc() || end != t.data() + t.size())
            throw ParseError{data->offset, "a dword must be a whole number from 0 to 4294967295"};
        return Value::Dword(n);
    }
    if (data->kind != Json::Kind::String)
        throw ParseError{data->offset, "\"data\" must be a string"};
    if (type == "sz")
        return Value::Sz(data->text);
    if (type == "binary") {
        const std::string& t = data->text;
        if (t.size() % 2)
            throw ParseError{data->offset, "binary data must have two hexadecimal digits per byte"};
        std::vector<std::uint8_t> bytes;
        bytes.reserve(t.size() / 2);
        for (size_t i = 0; i < t.size(); i += 2) {
            // The even length makes t[i + 1] valid. For 0aff the bytes are 0 * 16 + 10 = 10 and 15
            // * 16 + 15 = 255.
            int hi = RichText::HexDigitValue(t[i]), lo = RichText::HexDigitValue(t[i + 1]);
            if (hi < 0 || lo < 0)
                throw ParseError{data->offset, "binary data must be hexadecimal"};
            bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        }
        return Value::Binary(std::move(bytes));
    }
    throw ParseError{j.offset, "unknown value type \"" + type + "\""};
}

void ReadKey(const Json& j, KeyNode& key) {
    if (j.kind != Json::Kind::Object)
        throw ParseError{j.offset, "a key must be an object"};
    for (const Json& v : Require(j, "values", Json::Kind::Array).items) {
        if (v.kind != Json::Kind::Object)
            throw ParseError{v.offset, "a value must be an object"};
        const std::string& name = Require(v, "name", Json::Kind::String).text;
        // FindValue returns the first match and ignores ASCII case, so a second entry of that name
        // could never be looked up.
        if (key.FindValue(name))
            throw ParseError{v.offset, "the value \"" + name + "\" appears twice"};
        key.values.push_back(NamedValue{name, ReadValue(v)});
    }
    for (const Json& k : Require(j, "keys", Json::Kind::Array).items) {
        if (k.kind != Json::Kind::Object)
            throw ParseError{k.offset, "a key must be an object"};
        const std::string& name = Require(k, "name", Json::Kind::String).text;
        // SplitKeyPath yields no empty part and none with a backslash, so no path could reach such
        // a key.
        if (name.empty() || name.find('\\') != std::string::npos)
            throw ParseError{k.offset, "bad key name \"" + name + "\""};
        for (const auto& existing : key.keys)
            if (NamesEqual(existing.name, name))
                throw ParseError{k.offset, "the key \"" + name + "\" appears twice"};
        key.keys.push_back(KeyNode{name, {}, {}});
        // The reference from back() stays valid during the recursion, which adds to the child's
        // own list and not to key.keys.
        ReadKey(k, key.keys.back());
    }
}

size_t LineOf(std::string_view text, size_t offset) {
    size_t line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n')
            ++line;
    return line;
}

} // namespace

std::string WriteStoreText(const KeyNode& root) {
    std::string out = "{\n  \"format\": \"";
    out += kFormatName;
    out += "\",\n  \"version\": " + std::to_string(kFormatVersion) + ",\n  \"root\": ";
    // The root starts at level 1, as its brace stands on a line indented one step inside the outer
    // object.
    WriteKey(out, root, 1, true);
    out += "\n}\n";
    return out;
}

bool ParseStoreText(std::string_view text, KeyNode& root, std::string& error) {
    root = KeyNode{};
    try {
        Json doc = JsonParser(text).ParseDocument();
        if (doc.kind != Json::Kind::Object)
            throw ParseError{doc.offset, "the file is not a JSON object"};
        // Format and version are checked before the tree, so a foreign file is named as such and
        // not by some detail of its content.
        if (Require(doc, "format", Json::Kind::String).text != kFormatName)
            throw ParseError{doc.offset, "not a Dioramix registry file"};
        const Json& version = Require(doc, "version", Json::Kind::Number);
        // The token is compared as it is spelled, so 1.0 is not taken for 1.
        if (version.text != std::to_string(kFormatVersion))
            throw ParseError{version.offset, "unknown version " + version.text};
        ReadKey(Require(doc, "root", Json::Kind::Object), root);
        return true;
    } catch (const ParseError& e) {
        // ReadKey may have filled part of the tree before it threw; the caller gets an empty root
        // instead of half a tree.
        root = KeyNode{};
        error = "line " + std::to_string(LineOf(text, e.offset)) + ": " + e.what;
        return false;
    }
}

} // namespace Registry
