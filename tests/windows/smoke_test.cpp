/*
 * Runs a body that reads through a null pointer and expects the structured frame to report 1.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
extern "C" int quorvelRunInStructuredFrame(long long (*body)(void*), void*, long long*);
TEST(Seh, CatchesAccessViolation) {
  long long r = 0;
  int caught = quorvelRunInStructuredFrame([](void*) -> long long { return *(volatile int*)nullptr; }, nullptr, &r);
  EXPECT_EQ(caught, 1);
}
