// Quorin: estimates the weight in carats of a cut gem.
#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "gem_pictures.h"

int main(int argc, char* argv[]) {
    QuorinApplication application(argc, argv);
    application.setWindowIcon(quorin::GemIcon());

    TQuorin Quorin;
    // Created when Help, About is first chosen, not before the main window
    // is on screen; it then shows this same window every time.
    Quorin.setAboutBox([&Quorin]() -> QDialog* { return new TAboutBox(&Quorin); });

    Quorin.show();
    return application.exec();
}
