#include "platform/ClipOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QTimer>

namespace {

// An output that takes part of the clip only is topped up this often, and given up when it has
// taken nothing for the bound: a stuck output must not keep the guidance waiting. Both run on the
// real clock, as the sound does.
constexpr int kTopUpIntervalMs = 20;
constexpr qint64 kNoProgressBoundMs = 5000;

QAudioFormat formatOf(const Mp3Decoder::Clip& clip)
{
    QAudioFormat format;
    format.setSampleRate(clip.sampleRate);
    format.setChannelCount(clip.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

ClipOutput::ClipOutput(const QAudioDevice& device, const Mp3Decoder::Clip& clip, const QString& name)
    : m_name(name)
    , m_samples(clip.samples)
    , m_sink(new QAudioSink(device, formatOf(clip), this))
    , m_topUp(new QTimer(this))
{
    m_sink->setBufferSize(m_samples.size());
    connect(m_sink, &QAudioSink::stateChanged, this, &ClipOutput::onStateChanged);
    m_topUp->setInterval(kTopUpIntervalMs);
    connect(m_topUp, &QTimer::timeout, this, &ClipOutput::writeWhatFits);
}

ClipOutput::~ClipOutput()
{
    close();
}

bool ClipOutput::start()
{
    m_input = m_sink->start();
    if (!m_input || m_sink->error() == QAudio::OpenError) {
        giveUp("the audio output does not open");
        return false;
    }
    m_playing = true;
    m_sinceProgress.start();
    writeWhatFits();
    return m_playing;
}

void ClipOutput::writeWhatFits()
{
    const qint64 taken = m_input->write(m_samples.constData() + m_written, m_samples.size() - m_written);
    if (taken > 0) {
        m_written += taken;
        m_sinceProgress.start();
    }
    if (m_written == m_samples.size()) {
        m_topUp->stop();
        return;
    }
    if (m_sinceProgress.hasExpired(kNoProgressBoundMs)) {
        giveUp("the audio output takes no more of it");
        return;
    }
    if (!m_topUp->isActive())
        m_topUp->start();
}

// The output goes idle as it starts, before it has anything, and again once it has played all it
// was given: only the latter is the clip's end.
void ClipOutput::onStateChanged(QAudio::State state)
{
    if (!m_playing || state != QAudio::IdleState || m_written < m_samples.size())
        return;
    m_playing = false;
    // Not from within the output's own report.
    QMetaObject::invokeMethod(this, &ClipOutput::close, Qt::QueuedConnection);
}

void ClipOutput::giveUp(const char* reason)
{
    qWarning("AudioClipPlayer: cannot play %s: %s", qPrintable(m_name), reason);
    m_playing = false;
    close();
}

void ClipOutput::close()
{
    m_topUp->stop();
    if (m_sink->state() != QAudio::StoppedState)
        m_sink->stop();
    m_input = nullptr;
    m_playing = false;
}
