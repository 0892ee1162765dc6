#pragma once
// The component's text files: UTF-8 without byte-order mark, line feeds inside.
#include <string>
#include <string_view>

// The whole file with a leading byte-order mark removed and every CR LF and lone
// CR turned into a line feed. Raises std::system_error (path in the message).
std::string ZTLoadTextFile(const std::string& AFileName);
// The whole file as it is. Raises std::system_error (path in the message).
std::string ZTLoadFileBytes(const std::string& AFileName);
// Writes the bytes unchanged through a temporary file in the same folder and an
// atomic rename, so a failed write never leaves a truncated file behind. Raises
// std::system_error (path in the message).
void ZTSaveTextFile(const std::string& AFileName, std::string_view AText);
// The line-end and byte-order-mark cleaning of ZTLoadTextFile, for text from elsewhere.
std::string ZTNormalizeLineEnds(std::string_view AText);
// The same for a text written in pieces: the file takes the place of the old one
// only on Commit; a writer destroyed before that removes its temporary file and
// leaves the old file as it was.
class TZTTextFileWriter {
public:
    explicit TZTTextFileWriter(const std::string& AFileName);
    ~TZTTextFileWriter();
    TZTTextFileWriter(const TZTTextFileWriter&) = delete;
    TZTTextFileWriter& operator=(const TZTTextFileWriter&) = delete;

    void Write(std::string_view AText);
    // Writes AText again over bytes already written, from AOffset on.
    void Rewrite(size_t AOffset, std::string_view AText);
    void Commit();

private:
    void Discard();

    std::string FFileName;
    std::string FTemp;
    int FFd = -1;
};
