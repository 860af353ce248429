#pragma once
#include <string>

// Numbers in preset documents, independent of the process locale (hosts call setlocale).

// The value with a point and exactly six decimals: 1.000000, -0.100000, 100.000000.
std::string FormatXmlDouble(double value);

// Reads the leading number of the text as "%lf" would in the C locale (leading white space,
// optional sign, decimal or hexadecimal). False when the text does not begin with a number or
// the number is not finite ("nan", "inf", "1e999").
bool ParseXmlDouble(const char* text, double& value);
