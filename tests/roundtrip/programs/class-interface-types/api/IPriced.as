package api {
    public interface IPriced {
        function get price():Number;
        function label(currency:String):String;
    }
}
