#pragma once

// The base of the program's three previews (the payment order, the document list, the
// reports): the print preview with the program's report engine and program folder, which
// reads the server's current time again (frxCurrentTime) before each preparation. The
// descendants fill the variables of the templates they know, and no others.

#include "printing/ui/ppBase_u.h"

class TDm;
class Tvesk_dm;

class TProgramPreview : public TppBase
{
    Q_OBJECT
public:
    TProgramPreview(QWidget *owner, Tvesk_dm &vdm, TDm &dm);

protected:
    void RefreshSources() override;
    TDm &m_dm;
};
