#pragma once
#include <filesystem>
#include <string>

namespace Tools {

// A throw-away self-signed certificate for 127.0.0.1 and its key (PEM), made with the openssl
// command in `folder` as "cert.pem" and "key.pem".
struct TestCertificate {
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
};

// False with `error` set when the openssl command is missing or fails.
bool MakeTestCertificate(const std::filesystem::path& folder, TestCertificate& out, std::string& error);

}  // namespace Tools
