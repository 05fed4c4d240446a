// Draws the application's images into the folder given as the only argument.
// Run it on the offscreen platform: QT_QPA_PLATFORM=offscreen.

#include "Drawings.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // A GUI application object is needed before QPainter can draw text with fonts.
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    // The list includes the program name, so exactly two entries means one folder was given.
    if (arguments.size() != 2) {
        err << "usage: shebao-make-images OUTPUT_FOLDER\n";
        // Exit code 2 marks a usage error; write failures return 1.
        return 2;
    }
    const QDir output(arguments.at(1));
    // mkpath also creates any missing parent folders.
    if (!output.exists() && !QDir().mkpath(output.path())) {
        err << "cannot create " << output.path() << "\n";
        return 1;
    }
    // The && chain stops at the first group that fails, so later groups are not drawn at all.
    const bool written = drawWelcomeImages(output) && drawShellImages(output) && drawVoiceImages(output)
                         && drawCameraImages(output)
                         && drawCommonImages(output)
                         && drawCardImages(output)
                         && drawAccountImages(output)
                         && drawHomeImages(output)
                         && drawCertificationImages(output)
                         && drawRecordsImages(output)
                         && drawPaymentImages(output)
                         && drawEnrolmentImages(output)

                         && drawAgentImages(output);
    return written ? 0 : 1;
}
