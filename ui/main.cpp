// Quorin: estimates the weight in carats of a cut gem.
#include "Unit1.h"
#include "application.h"

int main(int argc, char* argv[]) {
    QuorinApplication application(argc, argv);
    TQuorin Quorin;
    Quorin.show();
    return application.exec();
}
