// libFuzzer target of the statement reader: any bytes, read with both code page choices, must end
// in sections or in the reader's own error, never in a crash, a hang or memory without bound.
// Built and run by scripts/fuzz.sh, not by CTest.

#include "exchange/ExchangeError.h"
#include "exchange/StatementReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const ClientBank::CodePage cp : {ClientBank::CodePage::Windows, ClientBank::CodePage::Dos}) {
        StatementReader reader(cp);
        int sections = 0;
        try {
            reader.readBytes(bytes, QStringLiteral("fuzz.txt"), [&sections](const StatementSection &s) {
                ++sections;
                // What the import reads of a section must be there to read.
                (void)s.payer.inn.size();
                (void)s.recipient.account.size();
                (void)s.amount.kopecks;
            });
        } catch (const ExchangeError &e) {
            if (e.message().isEmpty())
                __builtin_trap();
        }
        if (sections != reader.sectionCount() || reader.notes().size() > StatementReader::MaxNotes)
            __builtin_trap();
    }
    return 0;
}
