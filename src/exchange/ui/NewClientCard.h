#pragma once

// The card of a client made from a loaded document ("Клиент [новый]"): the client card of the
// book with its own title, "Создать" for saving and "Отмена"; a code that exists already gives
// "Повтор".

#include "refbooks/ui/ClientCard.h"

// Object name "TBANKB_kl", the window's historic short name.
class NewClientCard : public ClientCard
{
    Q_OBJECT
public:
    NewClientCard(QWidget *owner, Dataset *dataSet);

protected:
    void FormShow() override;
};
