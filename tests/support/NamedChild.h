#pragma once

// The child of `root` with the object name `name` and the type T, found as a user would find a
// control on a window: by what it is, not by a member of the window's class. A missing child
// fails the test with its name (and gives null, so that the caller's ASSERT stops there).
//
//     auto *sum = NamedChild<CaptionedNumberEdit>(&card, "eSUMMA");
//     ASSERT_NE(sum, nullptr);

#include <QObject>

#include <gtest/gtest.h>

template <class T> T *NamedChild(QObject *root, const char *name)
{
    if (!root) {
        ADD_FAILURE() << "no window to look for the child \"" << name << "\" in";
        return nullptr;
    }
    T *child = root->findChild<T *>(QString::fromUtf8(name));
    if (!child)
        ADD_FAILURE() << "no child \"" << name << "\" of the expected type in " << root->objectName().toStdString();
    return child;
}
