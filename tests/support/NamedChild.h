#pragma once

// How the tests reach a widget of a window: by its object name, as a user finds a field by its
// place, never through the window's members. A missing child fails the test with its name (and
// gives null, which the caller asserts where it goes on using it).
//
//     auto *save = NamedChild<QPushButton>(card, "bSave");
//     ASSERT_NE(save, nullptr);

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

template <class T> T *NamedChild(QObject *root, const char *name)
{
    T *child = root ? root->findChild<T *>(QString::fromUtf8(name)) : nullptr;
    if (!child)
        ADD_FAILURE() << "No " << T::staticMetaObject.className() << " named \"" << name << "\" in "
                      << (root ? root->objectName().toStdString() : std::string("(none)"));
    return child;
}
