// Quorin: estimates the weight in carats of a cut gem.
#include "Unit1.h"
#include "Unit2.h"
#include "application.h"
#include "gem_pictures.h"

int main(int argc, char* argv[]) {
    QuorinApplication application(argc, argv);
    application.setWindowIcon(quorin::GemIcon());

    TQuorin Quorin;
    // Created hidden once; Help, About shows this same window every time.
    TAboutBox AboutBox(&Quorin);
    Quorin.setAboutBox(&AboutBox);

    Quorin.show();
    return application.exec();
}
