# Read by ctest before it runs any test of the suite: every test it starts inherits the mark,
# by which a test binary knows that ctest, not a person, ran it (tests/support/mariadb.cpp).
set(ENV{BILU_TEST_UNDER_CTEST} 1)
