#pragma once
// The Qt face of the progress window "proc": the status line, a real progress bar, the input and
// output files (elided in the middle, so a long path keeps its folder start and its file name,
// the whole path in the tool tip) and Cancel. The window runs modally over the main window; its
// two timers keep time with QTimers, and the job yields through the event pump so the bar moves
// and Cancel is served while it runs.
#include "shell/ProgressWindow.h"

#include <QLabel>
#include <QWidget>

#include <vector>

class QProgressBar;
class QPushButton;

namespace corvalet::gui {

// A label that shows its text elided in the middle to the width it has.
class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    void setFullText(const QString& text);
    [[nodiscard]] const QString& fullText() const { return m_full; }
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString m_full;
};

class ProgressView final : public QWidget {
    Q_OBJECT
public:
    explicit ProgressView(shell::ProgressWindow& proc, QWidget* parent = nullptr);

    [[nodiscard]] QProgressBar* bar() const { return m_bar; }
    [[nodiscard]] QLabel* status() const { return m_status; }
    [[nodiscard]] ElidedLabel* fileLabel(int index) const { return m_files[std::size_t(index)]; }
    [[nodiscard]] QPushButton* cancelButton() const { return m_cancel; }

private:
    void refreshFiles();

    shell::ProgressWindow& m_proc;
    QProgressBar* m_bar;
    QLabel* m_status;
    std::vector<ElidedLabel*> m_files;
    QPushButton* m_cancel;
    std::vector<platform::Connection> m_connections;
};

} // namespace corvalet::gui
