#!/bin/sh
# Runs a test program on a virtual display of its own. Listing its tests (CTest's
# discovery) needs no display.
for arg in "$@"; do
    if [ "$arg" = "--gtest_list_tests" ]; then
        exec "$@"
    fi
done

exec xvfb-run -a "$@"
