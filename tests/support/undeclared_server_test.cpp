// A test binary that does not declare MARIADB: ctest gives it no server, and a test of it
// that opens one fails at once instead of racing the shared server's shutdown or starting
// a server of its own.
#include "support/mariadb.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace bilu;

TEST(UndeclaredServer, UnderCtestATestThatOpensTheServerFailsAtOnce)
{
    if (qEnvironmentVariableIsSet("BILU_TEST_UNDER_CTEST")) {
        EXPECT_FALSE(qEnvironmentVariableIsSet("BILU_TEST_MARIADB_DIR")) << "ctest gave the shared server's folder";
    }

    // Run by hand, the binary is put in the same place.
    qputenv("BILU_TEST_UNDER_CTEST", "1");
    qunsetenv("BILU_TEST_MARIADB_DIR");
    EXPECT_NONFATAL_FAILURE(test::TestDatabase database, "declare MARIADB");
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(test::testMariaDbSocket().isEmpty()), "declare MARIADB");
}
