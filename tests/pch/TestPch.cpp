// Builds the shared precompiled header of the test programs; runs no test.
