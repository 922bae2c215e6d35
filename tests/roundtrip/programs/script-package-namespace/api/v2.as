package api {
    public namespace v2;
}
