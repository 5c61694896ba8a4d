/*
 * Converts text between UTF-16 and two single-byte code pages through 128-entry tables for the
 * bytes from 0x80 up. Decoding indexes the table directly; encoding uses a reverse map that each
 * Codec builds from its table when constructed. The public functions are thin wrappers over two
 * shared Codec objects, one per code page, made on first use and constant afterwards. Conversion
 * between the code pages decodes to UTF-16 first and then encodes again.
 */
#include "ground/CodePages.h"

#include <array>

namespace CodePages
{

namespace
{

using UpperHalf = std::array<char16_t, 128>;

// Bytes 0x80..0xFF; 0x00..0x7F are ASCII in both code pages.
// clang-format off
constexpr UpperHalf windows1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98: 0x98 undefined, kept as U+0098
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0: А..Я
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0: а..я
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr UpperHalf ibm866 = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 80: А..Я
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // A0: а..п
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // B0: box drawing
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // E0: р..я
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};
// clang-format on

// Stand-ins for characters a code page lacks; tried only when the character itself is missing.
char16_t substitute(char16_t c)
{
    switch (c) {
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
        return u'-';
    case 0x00AB:
    case 0x00BB:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
        return u'"';
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
        return u'\'';
    default:
        return 0;
    }
}

// Keeps a reference to the table, which must outlive the object. The reverse map lies inside the
// object and takes 64 KB, a reason to share instances rather than make them per call.
class Codec
{
public:
    explicit Codec(const UpperHalf &table) : m_table(table)
    {
        // 0 for a character the code page lacks: no character from 0x80 on is byte 0.
        m_reverse.fill(0);
        // For example, entry 0x40 of the 1251 table is U+0410, so m_reverse[0x0410] becomes byte
        // 0xC0; in 866 the same letter is entry 0 and gets 0x80.
        for (int i = 0; i < 128; ++i)
            m_reverse[table[std::size_t(i)]] = char(0x80 + i);
    }

    QString decode(const char *data, qsizetype size) const
    {
        // The uninitialized text is fine because the loop fills every position: one byte always
        // gives exactly one UTF-16 unit.
        QString text(size, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < size; ++i) {
            // Where plain char is signed, byte 0xC0 would be negative, pass the ASCII test and
            // miss the table.
            const auto b = static_cast<unsigned char>(data[i]);
            out[i] = b < 0x80 ? char16_t(b) : m_table[b - 0x80];
        }
        return text;
    }

    // The range test must come before the narrowing cast, or U+10410 would be looked up as U+0410
    // and reported as present.
    bool holds(char32_t c) const { return c < 0x80 || (c <= 0xFFFF && m_reverse[char16_t(c)] != 0); }

    QByteArray encode(const QString &text) const
    {
        QByteArray bytes;
        append(bytes, text);
        return bytes;
    }

    void append(QByteArray &bytes, QStringView text) const
    {
        // Makes room for one byte per UTF-16 unit, the most that can be needed, so `out` stays
        // valid through the loop. Bytes already in the array are kept.
        const qsizetype start = bytes.size();
        bytes.resize(start + text.size());
        char *out = bytes.data() + start;
        const char16_t *in = text.utf16();
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = in[i];
            if (c < 0x80) {
                *out++ = char(c);
                continue;
            }
            if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(in[i + 1]))
                ++i; // one character outside the basic plane, one "?"
            *out++ = encodeChar(c);
        }
        // Drops the room that surrogate pairs left over: a letter and one pair are three units but
        // two bytes, so one byte is cut off.
        bytes.resize(out - bytes.constData());
    }

private:
    char encodeChar(char16_t c) const
    {
        if (c < 0x80)
            return char(c);
        if (const char b = m_reverse[c])
            return b;
        if (const char16_t plain = substitute(c))
            return encodeChar(plain);
        return '?';
    }

    const UpperHalf &m_table;
    std::array<char, 0x10000> m_reverse;
};

const Codec &codec1251()
{
    static const Codec codec(windows1251);
    return codec;
}

const Codec &codec866()
{
    static const Codec codec(ibm866);
    return codec;
}

} // namespace

QString FromWindows1251(const QByteArray &bytes)
{
    return codec1251().decode(bytes.constData(), bytes.size());
}

QString FromWindows1251(const char *data, qsizetype size)
{
    return codec1251().decode(data, size);
}

QByteArray ToWindows1251(const QString &text)
{
    return codec1251().encode(text);
}

bool Windows1251Holds(char32_t c)
{
    return codec1251().holds(c);
}

char16_t PlainStandIn(char32_t c)
{
    // Without the range check a character above U+FFFF would be cut to 16 bits and could match an
    // unrelated dash or quote.
    return c <= 0xFFFF ? substitute(char16_t(c)) : 0;
}

QString FromIbm866(const QByteArray &bytes)
{
    return codec866().decode(bytes.constData(), bytes.size());
}

QByteArray ToIbm866(const QString &text)
{
    return codec866().encode(text);
}

void AppendWindows1251(QByteArray &out, QStringView text)
{
    codec1251().append(out, text);
}

void AppendIbm866(QByteArray &out, QStringView text)
{
    codec866().append(out, text);
}

QByteArray Windows1251ToIbm866(const QByteArray &bytes)
{
    // Not always reversible: the 1251 dash 0x97 (U+2014) becomes "-" in 866 and stays "-" on the
    // way back.
    return ToIbm866(FromWindows1251(bytes));
}

QByteArray Ibm866ToWindows1251(const QByteArray &bytes)
{
    // Box-drawing bytes of 866 have no counterpart in 1251 and come out as "?".
    return ToWindows1251(FromIbm866(bytes));
}

} // namespace CodePages
