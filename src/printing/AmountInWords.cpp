#include "printing/AmountInWords.h"

QString AmountInWords(double amount) { return QString::number(amount); }
