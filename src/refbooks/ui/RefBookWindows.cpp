#include "refbooks/ui/RefBookWindows.h"

#include "data/dm_u.h"
#include "framework/ui/DialogService.h"
#include "refbooks/ui/Oper_fm_u.h"
#include "refbooks/ui/S_KBK_fm_u.h"
#include "refbooks/ui/S_KLIEN_fm_u.h"
#include "refbooks/ui/S_NAZNA_fm_u.h"
#include "refbooks/ui/S_OFFIC_bk_u.h"
#include "refbooks/ui/S_OKATO_fm_u.h"
#include "refbooks/ui/S_SCHET_fm_u.h"
#include "refbooks/ui/S_STT_fm_u.h"

#include <memory>

TRefBook_fm *NewRefBookList(QWidget *owner, RefBook book, Tvesk_dm &vdm, TDm &dm, const QVariantMap &current,
                            const QVariant &stsFilter, int mode)
{
    const QStringList &fields = refBookInfo(book).positionFields;
    const QVariant first = current.value(fields.value(0));
    switch (book) {
    case RefBook::Schet:
        return new TS_SCHET_fm(owner, vdm, dm, first, stsFilter, mode);
    case RefBook::Kbk:
        return new TS_KBK_fm(owner, vdm, dm, first, stsFilter, mode);
    case RefBook::Okato:
        return new TS_OKATO_fm(owner, vdm, dm, current.value(QStringLiteral("OKTMO")),
                               current.value(QStringLiteral("OKATO")), stsFilter, mode);
    case RefBook::Klien:
        return new TS_KLIEN_fm(owner, vdm, dm, first, stsFilter, mode);
    case RefBook::Nazna:
        break;
    }
    return new TS_NAZNA_fm(owner, vdm, dm, first, stsFilter, mode);
}

int ShowRefBook(QWidget *owner, RefBook book, Tvesk_dm &vdm, TDm &dm)
{
    std::unique_ptr<TRefBook_fm> list(
        NewRefBookList(owner, book, vdm, dm, {}, QVariant(), RefBookMode(RefBookCaller::MainMenu)));
    return DialogService::exec(*list);
}

TPrms ChooseFromRefBook(QWidget *owner, RefBook book, Tvesk_dm &vdm, TDm &dm, const QVariantMap &current,
                        RefBookCaller caller, const QString &oper)
{
    std::unique_ptr<TRefBook_fm> list(
        NewRefBookList(owner, book, vdm, dm, current, StatusFilter(caller, book, oper), RefBookMode(caller)));
    DialogService::exec(*list);
    return list->Prms;
}

QVariant ChooseCode(QWidget *owner, TDm &dm, const QVariant &current, const QString &kind)
{
    TS_STT_fm list(owner, dm, current, kind);
    DialogService::exec(list);
    return list.Prms.get(QStringLiteral("STT"));
}

QString ChooseOperation(QWidget *owner, const QString &listName)
{
    TOper_fm chooser(owner, listName);
    DialogService::exec(chooser);
    return chooser.Result;
}

int ShowOrganisationCard(QWidget *anchor, TDm &dm)
{
    return ExecCard(new TS_OFFIC_bk(anchor, &dm.qS_OFFIC), 0, 0, anchor);
}
