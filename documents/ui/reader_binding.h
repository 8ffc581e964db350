#pragma once
// The reader of the property bar pane: the reader panel's controls and the pane's editor and
// buttons offered to the reader's logic, the panel's change events and the poll timer wired to
// it, and the serial port of the COM port the program settings file maps (readerSerialLine).

#include "documents/reader.h"

#include <QObject>

#include <memory>

namespace platform {
class ReaderPort;
}

namespace biz {

class DocumentSession;
class PropertyBarPane;

class ReaderBinding : public QObject {
    Q_OBJECT
public:
    explicit ReaderBinding(PropertyBarPane* bar);
    ~ReaderBinding() override;

    Reader& reader() { return *reader_; }
    platform::ReaderPort& port() { return *port_; }

private:
    class Panel;
    class Actions;
    std::unique_ptr<Panel> panel_;
    std::unique_ptr<Actions> actions_;
    std::unique_ptr<platform::ReaderPort> port_;
    std::unique_ptr<Reader> reader_;
    DocumentSession& session_;  // the session the reader is attached to
};

}  // namespace biz
