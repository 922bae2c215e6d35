package 
{
	import flash.display.*;

	public class Test extends Sprite
	{
		public var state:int;

		public function Test()
		{
			super();
			try
			{
				trace("r0 " + m0(9));
			}
			catch(e:*)
			{
				trace("x0 " + e);
			}
			try
			{
				trace("r1 " + m0(3));
			}
			catch(e:*)
			{
				trace("x1 " + e);
			}
			trace("end");
		}

		public function m0(param1:int) : int
		{
			var _loc_2:int = 4 + param1;
			var _loc_3:int = 6;
			var _loc_4:int = -3;
			var _loc_5:int = 19;
			trace((((("m0 b0 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
			trace((((("m0 b1 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
			_loc_3 = _loc_3 + 7;
			_loc_4 = _loc_4 + 2;
			while((_loc_2 = (_loc_4 + 3) + _loc_2, trace((((("m0 b4 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4), _loc_2 = _loc_2 ^ 12, true))
			{
				_loc_5--;
				if(_loc_5 <= 0)
				{
					break;
				}
				trace((((("m0 b3 " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
				_loc_2--;
				_loc_4 = _loc_4 - _loc_2;
			}
			trace((((("m0 fuel " + _loc_2) + " ") + _loc_3) + " ") + _loc_4);
			return _loc_2;
		}
	}
}
