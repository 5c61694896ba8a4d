#pragma once

// A fresh embedded database in a temporary folder for each test.

#include "fbapi/FbConnection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class FbDbFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("test.fdb");
        db.create(params(), 8192);
    }

    FbConnectParams params() const
    {
        FbConnectParams p;
        p.database = path;
        p.embedded = true;
        return p;
    }

    QTemporaryDir dir;
    QString path;
    FbConnection db;
};
