package api {
    public interface ITaxed extends IPriced {
        function tax():Number;
    }
}
