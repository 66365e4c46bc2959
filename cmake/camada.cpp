// Linked with the whole of one layer's library and the layers below it: it only has to link.
int main() {
    return 0;
}
