// E4X queries: XML literals with attributes and embedded expressions, .@attr, descendants (..), filters .(…) and XMLList loops.
package {
    import flash.display.Sprite;

    public class Test extends Sprite {
        private var minPrice:Number = 10;

        public function Test() {
            var tag:String = "book";
            var extra:int = 3;
            var lib:XML = <library name="city" open="true">
                <book id="1" price="12.5"><title>Alpha</title><author>Ann</author></book>
                <book id="2" price="8"><title>Beta</title><author>Bob</author></book>
                <shelf><book id="3" price="20"><title>Gamma</title><author>Ann</author></book></shelf>
                <{tag} id={extra + 1} price={extra * 5}><title>{"De" + "lta"}</title><author>Cy</author></{tag}>
            </library>;
            trace("attributes", lib.@name, lib.@open == "true", lib.attribute("name"), lib.@missing.length());
            trace("children", lib.book.length(), lib.book[0].title, lib.book.(@id == "2").author);
            trace("descendants", lib..book.length(), lib..title.toXMLString().split("\n").join(" "));
            var cheap:XMLList = lib..book.(Number(@price) < minPrice);
            trace("filter by price", cheap.length(), cheap.title);
            var byAnn:XMLList = lib..book.(author == "Ann");
            trace("filter by child", byAnn.length(), byAnn.@id.toXMLString().split("\n").join(","));
            var titles:Array = [];
            for each (var b:XML in lib..book) {
                titles.push(b.@id + ":" + b.title);
            }
            trace("for each", titles.join(" "));
            var ids:Array = [];
            for (var i:String in lib..book) ids.push(i);
            trace("for in", ids.join(","));
            var total:Number = 0;
            for each (var p:XML in lib..@price) total += Number(p);
            trace("sum prices", total);
            trace("embedded", lib.book[2].@id, lib.book[2].@price, lib.book[2].title.text());
            trace("names", lib.name(), lib.children()[2].name(), lib.shelf.book.@id, lib.*.length());
            var attrs:Array = [];
            for each (var a:XML in lib.book[0].attributes()) attrs.push(a.name() + "=" + a);
            trace("attribute list", attrs.join(" "));
            trace("has", lib.book[0].hasOwnProperty("title"), lib.hasOwnProperty("@name"), lib.book.(@id == "9").length());
            var el:XML = <e a="1">text &amp; more</e>;
            trace("text", el, el.toXMLString(), el.hasSimpleContent());
        }
    }
}
