package api {
    public namespace v1 = "urn:api:v1";
}
