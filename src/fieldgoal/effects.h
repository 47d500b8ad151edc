// Small pieces the two field-goal scenes share.
#pragma once

// The analytics event of an untimed attempt that ended with goals goals.
void logAttemptOver(int goals);
