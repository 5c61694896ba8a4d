#pragma once

// Appends one character as UTF-8 to a byte string (std::string or QByteArray): the writers of
// HTML and spreadsheet markup build their text this way, without a QString conversion per text.
//
//     std::string out;
//     AppendUtf8(out, U'Ж');       // "\xD0\x96"

template <typename Out> void AppendUtf8(Out &out, char32_t u)
{
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        const char b[2] = {char(0xc0 | (u >> 6)), char(0x80 | (u & 0x3f))};
        out.append(b, 2);
    } else if (u < 0x10000) {
        const char b[3] = {char(0xe0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3f)), char(0x80 | (u & 0x3f))};
        out.append(b, 3);
    } else {
        const char b[4] = {char(0xf0 | (u >> 18)), char(0x80 | ((u >> 12) & 0x3f)), char(0x80 | ((u >> 6) & 0x3f)),
                           char(0x80 | (u & 0x3f))};
        out.append(b, 4);
    }
}
