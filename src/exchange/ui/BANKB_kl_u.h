#pragma once

// The card of a client made from a loaded document ("Клиент [новый]"): the client card of the
// book with its own title, "Создать" for saving and "Отмена"; a code that exists already gives
// "Повтор".

#include "refbooks/ui/S_KLIEN_bk_u.h"

class TBANKB_kl : public TS_KLIEN_bk
{
    Q_OBJECT
public:
    TBANKB_kl(QWidget *owner, Dataset *dataSet);

protected:
    void FormShow() override;
};
