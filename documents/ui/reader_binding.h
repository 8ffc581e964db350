#pragma once
// The reader of the property bar pane: the reader panel's controls and the pane's editor and
// buttons offered to the reader's logic, the panel's change events and the poll timer wired to
// it, and the serial port of the COM port the program settings file maps (readerSerialLine).

#include "documents/reader.h"

#include <QObject>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimer;

namespace platform {
class ReaderPort;
}

namespace biz {

class DocumentSession;

class ReaderBinding : public QObject {
    Q_OBJECT
public:
    // The binding goes with its parent (the pane that holds the reader panel's controls); the
    // pane's side of the reader is handed over with it. `codeBoxes`: the prefix, the suffix and
    // the code read.
    ReaderBinding(DocumentSession& session, QObject* parent, QComboBox* port, const std::array<QLineEdit*, 3>& codeBoxes,
                  QCheckBox* started, QTimer* poll, std::unique_ptr<ReaderBarActions> actions);
    ~ReaderBinding() override;

    Reader& reader() { return *reader_; }
    platform::ReaderPort& port() { return *port_; }

private:
    class Panel;
    std::unique_ptr<Panel> panel_;
    std::unique_ptr<ReaderBarActions> actions_;
    std::unique_ptr<platform::ReaderPort> port_;
    std::unique_ptr<Reader> reader_;
    DocumentSession& session_;  // the session the reader is attached to
};

}  // namespace biz
